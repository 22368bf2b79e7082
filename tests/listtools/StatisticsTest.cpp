/*
 * Checks the statistics tables: how formulas are matched to cells, how cells are counted, and how
 * a counted area is stored as text. The fixture seeds seven persons and a small table 9 whose row,
 * column and table-wide conditions overlap. Most database tests go through count(), which loads
 * the table's range, then its formulas, then lets StatisticsCounter report one row of numbers at a
 * time. Further tests pass broken or writing conditions to make sure that a count leaves the data
 * alone, and check that saving replaces a unit's row as a whole. The last one swaps in the demo
 * database and counts the shipped tables.
 */
#include "db/DbError.h"
#include "listtools/StatisticsCounter.h"
#include "listtools/StatisticsStore.h"
#include "listtools/TableDataText.h"
#include "Refuse.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <map>

using namespace zcps;
using namespace zcps::listtools;

namespace {

using Counts = std::map<int, std::vector<qint64>>;

// The shared beginning of a stored condition. It ends in "where ", so only the condition itself
// has to be appended.
const QString kSelect = QStringLiteral("Select A0100 from A001A001 where ");

class StatisticsTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        if (IsSkipped())
            return;
        // Created after the skip check; connection() dereferences this pointer and must not be
        // used before this line.
        m_db = test::TestDatabase::withSchema(engine());
        // Rows 5-6 by sex and row 7 without a condition; columns 2-4: all, subject 01xx and column 4
        // without a condition. Table 9 narrows to C0143 '01'.
        const struct
        {
            const char* unit;
            const char* sex;
            const char* subject;
            // The unit codes are chosen to look alike: "1001" and "001" contain "01" without
            // starting with it, and "0_1" differs from "001" only at a character that LIKE would
            // treat as a wildcard.
            const char* qualification;
        } persons[] = {{"01", "1", "0101", "01"},   {"0101", "2", "0102", "01"}, {"0101", "1", "0201", "02"},
                       {"1001", "1", "0101", "01"}, {"0_1", "1", "0101", "01"},  {"001", "1", "0101", "01"},
                       {"1001", "2", "0101", "01"}};
        int n = 0;
        for (const auto& p : persons)
            test::insertRow(connection(), QStringLiteral("A001A001"),
                            {{"A0100", QStringLiteral("P%1").arg(++n)},
                             {"B0110", QString::fromLatin1(p.unit)},
                             {"A0107", QString::fromLatin1(p.sex)},
                             {"A0164", QString::fromLatin1(p.subject)},
                             {"C0143", QString::fromLatin1(p.qualification)}});
        test::insertRow(connection(), QStringLiteral("BB_TableList"),
                        {{"Tableid", 9}, {"RowBegin", 5}, {"RowEnd", 7}, {"ColBegin", 2}, {"ColEnd", 4}});
        // The all-zero range marks this as the table-wide condition, which is added to the
        // condition of every cell. It leaves out P3, whose C0143 is 02.
        formula(1, 0, 0, 0, 0, "T", "C0143 = '01'");
        formula(2, 5, 5, 2, 4, "R1", "A0107 = '1'");
        // An OR in the condition: the unit still limits the count.
        formula(3, 6, 6, 2, 4, "R2", "A0107 = '2' or A0107 = '9'");
        // Column formulas span all rows 5 to 7, just as the row formulas span all columns 2 to 4.
        // Row 7 and column 4 get none of their own, so the cell where they meet has no condition
        // at all.
        formula(4, 5, 7, 2, 2, "C1", "1=1");
        formula(5, 5, 7, 3, 3, "C2", "A0164 like '01%'");
    }

    // Writes the two linked records that make up one formula: the cell range in BB_Formula and,
    // under the same QueryID, the select text in BB_QueryMain. A null condition is stored as a
    // null expression.
    void formula(int id, int r0, int r1, int c0, int c1, const char* queryId, const char* condition)
    {
        test::insertRow(connection(), QStringLiteral("BB_Formula"),
                        {{"ID", id},
                         {"TableID", 9},
                         {"Type", 1},
                         {"RowBegin", r0},
                         {"RowEnd", r1},
                         {"ColBegin", c0},
                         {"ColEnd", c1},
                         {"QueryID", QString::fromLatin1(queryId)}});
        test::insertRow(
            connection(), QStringLiteral("BB_QueryMain"),
            {{"QueryID", QString::fromLatin1(queryId)},
             {"SQlExpression", condition ? QVariant(kSelect + QString::fromUtf8(condition)) : QVariant()}});
    }

    // Replaces the whole stored text, so callers add kSelect themselves if they want it. Binding
    // the value lets the text contain quotes without escaping.
    void setExpression(const char* queryId, const QString& expression)
    {
        connection().execute(QStringLiteral("update BB_QueryMain set SQlExpression = ? where QueryID = ?"),
                             {expression, QString::fromLatin1(queryId)});
    }

    // Loads the formulas anew on each call, so changes a test makes to the formula tables take
    // effect in the next count. The result is keyed by the table's own row numbers, and a table
    // without formulas leaves it empty.
    Counts count(const QString& unit, const QString& table = QStringLiteral("9"))
    {
        StatisticsStore store(connection());
        const StatisticsFormulas formulas = store.loadFormulas(table, store.LoadTableRange(table));
        Counts counts;
        StatisticsCounter(connection())
            .count(formulas, unit, [&](int row, const std::vector<qint64>& values) { counts[row] = values; });
        return counts;
    }

    db::Connection& connection() { return m_db->connection(); }
    std::unique_ptr<test::TestDatabase> m_db;
};

} // namespace

TEST(TableDataText, writes_and_reads_a_data_area)
{
    // Commas part the cells and a semicolon ends each row, the last one included. An empty cell
    // and one that is not a number are written as 0, and blanks around a number are dropped.
    const QString text = TableDataText::write({{"3", "", "12"}, {"1", "x", " 0 "}});
    EXPECT_EQ(text, QStringLiteral("3,0,12;1,0,0;"));
    const TableDataText::Values values = TableDataText::read(QStringLiteral("3,0,12;1,1,0;"), 2, 3);
    EXPECT_TRUE(values.complete);
    EXPECT_EQ(values.cells, (std::vector<std::vector<double>>{{3, 0, 12}, {1, 1, 0}}));

    // A short text loads what it has; the rest is 0 and the text counts as incomplete.
    for (const char* shortText : {"3,0;", "3,0,12;", "", "3,0,12"}) {
        const TableDataText::Values part = TableDataText::read(QString::fromLatin1(shortText), 2, 3);
        EXPECT_FALSE(part.complete) << shortText;
        EXPECT_EQ(part.cells.size(), 2u);
        EXPECT_EQ(part.cells[0][0], QString::fromLatin1(shortText).isEmpty() ? 0 : 3) << shortText;
        EXPECT_EQ(part.cells[1], (std::vector<double>{0, 0, 0})) << shortText;
    }
    // More rows than any fixed limit.
    std::vector<QStringList> many(150, QStringList{QStringLiteral("7")});
    EXPECT_EQ(TableDataText::read(TableDataText::write(many), 150, 1).cells[149][0], 7);
}

TEST(StatisticsFormulas, matches_rows_columns_and_the_whole_table)
{
    // Rows 5 to 6 by columns 2 to 3. A formula belongs to a row only if it spans both columns, and
    // to a column only if it spans both rows.
    const StatisticsArea area{5, 6, 2, 3};
    const auto f = [](int id, int r0, int r1, int c0, int c1, const char* q, const char* e = "Select 1") {
        return StatisticsFormula{id, r0, r1, c0, c1, QString::fromLatin1(q), QString::fromLatin1(e)};
    };
    const StatisticsFormulas formulas(area,
                                      {f(7, 5, 5, 2, 3, "row5-late"), f(3, 5, 5, 2, 3, "row5"),
                                       f(1, 6, 6, 2, 2, "part-of-row6"), f(2, 5, 6, 2, 2, "col2-empty", ""),
                                       f(9, 5, 6, 2, 2, "col2"), f(4, 5, 5, 3, 3, "part-of-col3"),
                                       f(5, 5, 6, 3, 3, "col3-blank", "  "), f(6, 0, 0, 0, 0, "wide")},
                                      f(6, 0, 0, 0, 0, "wide"));
    const auto id = [](const StatisticsFormula* formula) {
        return formula ? formula->queryId : QStringLiteral("-");
    };
    // Two formulas span row 5; the one with id 3 is taken over id 7 although it is listed later.
    // Row 6 has only a formula for column 2, which is not the full width, so it gets none.
    EXPECT_EQ(id(formulas.rowFormula(5)), QStringLiteral("row5"));
    EXPECT_EQ(id(formulas.rowFormula(6)), QStringLiteral("-"));
    // The formula with id 2 comes first but has an empty expression, so id 9 takes its place.
    // Column 3 ends up without one: id 4 covers a single row and id 5 holds only blanks.
    EXPECT_EQ(id(formulas.columnFormula(2)), QStringLiteral("col2"));
    EXPECT_EQ(id(formulas.columnFormula(3)), QStringLiteral("-"));
    EXPECT_EQ(id(formulas.tableWide()), QStringLiteral("wide"));
    // Row 5, column 2 and the table-wide formula; the five that were passed over are not listed.
    EXPECT_EQ(formulas.used().size(), 3u);

    // A blank table-wide formula is not offered as a condition, yet the set does not count as
    // empty, because a formula was loaded.
    const StatisticsFormulas blankWide(area, {f(1, 0, 0, 0, 0, "wide", "")}, f(1, 0, 0, 0, 0, "wide", ""));
    EXPECT_EQ(blankWide.tableWide(), nullptr);
    EXPECT_FALSE(blankWide.isEmpty());
    EXPECT_TRUE(StatisticsFormulas(area, {}, std::nullopt).isEmpty());
}

TEST_P(StatisticsTest, counts_the_units_subtree_under_every_condition)
{
    // Unit "01": persons P1 (male, 01xx), P2 (female, 01xx); P3 is narrowed away by the table-wide
    // condition; P4 and P7 ("1001") and P6 ("001") lie outside although their codes hold "01", P7
    // also when the row condition holds an OR. A cell with only a row or a column condition counts
    // by that one; a cell with neither is 0.
    Counts expected{{5, {1, 1, 1}}, {6, {1, 1, 1}}, {7, {2, 2, 0}}};
    EXPECT_EQ(count(QStringLiteral("01")), expected);

    // "_" in a unit code is a character, not a wildcard: "0_" holds "0_1" and not "001".
    expected = {{5, {1, 1, 1}}, {6, {0, 0, 0}}, {7, {1, 1, 0}}};
    // Only P5 is in this scope. It is male with subject 0101, so it counts in row 5, while row 6
    // stays at 0 and row 7 counts it in the two columns that have a condition.
    EXPECT_EQ(count(QStringLiteral("0_")), expected);

    // Without the table-wide condition P3 counts as well.
    connection().execute(QStringLiteral("delete from BB_Formula where QueryID = 'T'"));
    // P3 is male with subject 0201. Row 5 therefore rises from 1 to 2 in columns 2 and 4 but not
    // in column 3, which asks for 01xx, and row 7 rises from 2 to 3 in column 2 alone.
    expected = {{5, {2, 1, 2}}, {6, {1, 1, 1}}, {7, {3, 2, 0}}};
    EXPECT_EQ(count(QStringLiteral("01")), expected);

    // A table without formulas counts nothing.
    connection().execute(QStringLiteral("delete from BB_Formula"));
    EXPECT_TRUE(count(QStringLiteral("01")).empty());
}

TEST_P(StatisticsTest, refuses_a_condition_that_is_not_one_select_and_changes_nothing)
{
    // In turn: no select at all, a second statement, brackets that balance in number but close
    // before they open, and a trailing comment that would swallow whatever SQL follows.
    const QString refused[] = {QStringLiteral("Delete from A001A001"),
                               kSelect + QStringLiteral("1=1; delete from A001A001"),
                               kSelect + QStringLiteral("1=1) or (1=1"), kSelect + QStringLiteral("1=1 -- ")};
    for (const QString& expression : refused) {
        setExpression("C2", expression);
        try {
            count(QStringLiteral("01"));
            ADD_FAILURE() << expression.toStdString();
        } catch (const db::DbError& error) {
            // The message has to name the QueryID, so that the user can tell which of the stored
            // conditions was refused.
            EXPECT_TRUE(error.text().contains(QStringLiteral("C2"))) << error.text().toStdString();
        }
        EXPECT_EQ(connection().scalar(QStringLiteral("select count(*) from A001A001")).toInt(), 7);
    }
    // Literals may hold what is refused outside them.
    setExpression("C2", kSelect + QStringLiteral("A0164 <> 'x;y -- (' "));
    EXPECT_EQ(count(QStringLiteral("01")).size(), 3u);
    // The connection writes again after a count.
    connection().execute(QStringLiteral("delete from A001A001 where A0100 = 'P6'"));
}

TEST_P(StatisticsTest, a_count_runs_read_only)
{
    if (engine() == db::Engine::Sqlite)
        GTEST_SKIP() << "an SQLite select cannot write";
    connection().execute(QStringLiteral("create sequence stat_probe"));
    // This is a single well-formed select that still writes, because nextval advances the
    // sequence. It shows why looking at the text alone is not enough and the count itself has to
    // run read-only.
    setExpression("C2", kSelect + QStringLiteral("nextval('stat_probe') > 0"));
    EXPECT_THROW(count(QStringLiteral("01")), db::DbError);
    // The failed count must close its own transaction, or later statements on this connection
    // would still run inside it.
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_EQ(connection().scalar(QStringLiteral("select count(*) from A001A001")).toInt(), 7);
}

TEST_P(StatisticsTest, saving_keeps_one_row_per_table_and_unit)
{
    StatisticsStore store(connection());
    test::insertRow(connection(), QStringLiteral("BB_TableData"),
                    {{"TableID", QStringLiteral("9")}, {"id", 5}, {"UnitNo", QStringLiteral("02")}});
    store.SaveReportData(QStringLiteral("9"), QStringLiteral("01"), QStringLiteral("甲"),
                         QStringLiteral("1;"));
    // The new id follows the highest one in the table, which is 5 and belongs to another unit.
    EXPECT_EQ(store.savedRow(QStringLiteral("9"), QStringLiteral("01"))->id, 6);
    store.SaveReportData(QStringLiteral("9"), QStringLiteral("01"), QStringLiteral("甲"),
                         QStringLiteral("2;"));
    const auto row = store.savedRow(QStringLiteral("9"), QStringLiteral("01"));
    EXPECT_EQ(row->id, 6);
    EXPECT_EQ(row->tableData, QStringLiteral("2;"));
    EXPECT_EQ(row->unitName, QStringLiteral("甲"));
    // One row for unit "02" and one for "01". Three would mean that the second save added a row,
    // and one that saving had removed the other unit's row.
    EXPECT_EQ(connection().scalar(QStringLiteral("select count(*) from BB_TableData")).toInt(), 2);

    // A failed insert rolls the delete back: the earlier row stays.
    test::refuse(connection(), QStringLiteral("BB_TableData"), QStringLiteral("INSERT"));
    EXPECT_THROW(store.SaveReportData(QStringLiteral("9"), QStringLiteral("01"), QStringLiteral("甲"),
                                      QStringLiteral("3;")),
                 db::DbError);
    EXPECT_EQ(store.savedRow(QStringLiteral("9"), QStringLiteral("01"))->tableData, QStringLiteral("2;"));

    EXPECT_THROW((void)store.LoadTableRange(QStringLiteral("4")), db::DbError);
}

// The shipped tables on the demo database: every formula lies on its table's data area, every
// condition runs, and the counts for "01" are the demo applicants'.
TEST_P(StatisticsTest, shipped_tables_count_the_demo_applicants)
{
    // The swap comes before the store is built, because connection() follows m_db and a store made
    // earlier would have received the connection of the old database.
    m_db = test::TestDatabase::withSchema(engine(), true);
    StatisticsStore store(connection());
    for (const QString& table : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
        const StatisticsArea area = store.LoadTableRange(table);
        const StatisticsFormulas formulas = store.loadFormulas(table, area);
        const int all =
            connection()
                .scalar(QStringLiteral("select count(*) from BB_Formula where TableID = ?"), {table.toInt()})
                .toInt();
        EXPECT_EQ(int(formulas.used().size()), all) << table.toStdString();
        // One table-wide formula, one for each row and one for each column. Table 1 has rows 5 to
        // 8 and eight columns, which makes 1 + 4 + 8 = 13. Together with the check above, no
        // formula is blank, misplaced or hidden by another.
        EXPECT_EQ(all, 1 + area.rows() + area.columns()) << table.toStdString();
        EXPECT_EQ(count(QStringLiteral("01"), table).size(), std::size_t(area.rows()));
    }
    // Table 1: 文化基础课, 专业课, 实习指导, 合计 by 申报人数, 男, 女, 研究生, 本科, 专科及以下, 通过,
    // 未通过.
    const Counts table1{{5, {1, 1, 0, 0, 1, 0, 0, 0}},
                        {6, {1, 0, 1, 0, 0, 1, 0, 0}},
                        {7, {1, 1, 0, 1, 0, 0, 0, 0}},
                        {8, {3, 2, 1, 1, 1, 1, 0, 0}}};
    // The last row totals the three above it: its first column is 1 + 1 + 1 = 3, and the two
    // columns for sex give 2 + 1, again 3.
    EXPECT_EQ(count(QStringLiteral("01"), QStringLiteral("1")), table1);
    // Table 2, 合计: 高级申报, 高级通过, 中级申报, 中级通过, 男, 女, 研究生, 本科, 专科及以下.
    EXPECT_EQ(count(QStringLiteral("01"), QStringLiteral("2"))[17],
              (std::vector<qint64>{2, 0, 1, 0, 2, 1, 1, 2, 0}));
    // Table 3: 语文, 数学 ... 幼儿园 (row 13), 合计 (row 14).
    const Counts table3 = count(QStringLiteral("01"), QStringLiteral("3"));
    // at() throws if the row was never reported, so a missing row fails the test instead of being
    // read as an empty one.
    EXPECT_EQ(table3.at(13), (std::vector<qint64>{1, 0, 1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(table3.at(14), (std::vector<qint64>{3, 1, 2, 0, 2, 1, 0, 0}));
}

ZCPS_ON_BOTH_ENGINES(StatisticsTest);
