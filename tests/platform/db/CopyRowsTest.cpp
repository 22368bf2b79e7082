/*
 * Checks db::copyRows(), which takes the rows of a query on one connection and stores them in a
 * table on another, for each pairing of SQLite and PostgreSQL. The fixture makes two separate
 * databases with matching tables, insert() fills the source, and readBack() turns the destination
 * into text lines to compare. The cases cover exact values, the per-row hook, refusal of bad data
 * and the caller's own transaction. Throughout, a failed copy must leave nothing in the
 * destination. Pairings with PostgreSQL are skipped when no test server is configured.
 */
#include "db/CopyRows.h"

#include "db/Dates.h"
#include "db/Transaction.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace zcps;
using db::Engine;

namespace {

// The kinds the schema knows: text, whole number, number, date, bytes.
void createTable(db::Connection& c, const QString& table, bool upperCaseNames = false)
{
    const db::Dialect& d = c.dialect();
    for (const QString& s : d.prelude())
        c.execute(s);
    // Upper-case names put the column matching to the test. SQLite keeps TXT as written while
    // PostgreSQL folds an unquoted name to txt, so a copy that compared names exactly would miss
    // columns for some pairings.
    const auto name = [&](const char* n) {
        return upperCaseNames ? QString::fromLatin1(n).toUpper() : QString::fromLatin1(n);
    };
    // The first arg() call fills %1 to %8 and the second %9 to %12. The second call scans text
    // that is already filled in, so a name or type containing a marker such as %9 would be
    // replaced by mistake.
    c.execute(QStringLiteral("CREATE TABLE %1 (%2, %3 %4, %5 %6, %7 %8, %9 %10, %11 %12)")
                  .arg(table, d.ridColumn(), name("txt"), d.columnType(db::ColumnType::Text), name("num"),
                       d.columnType(db::ColumnType::Int), name("flo"), d.columnType(db::ColumnType::Float))
                  .arg(name("day"), d.columnType(db::ColumnType::Date), name("bin"),
                       d.columnType(db::ColumnType::Blob)));
}

// Takes exactly five values in the order txt, num, flo, day, bin. RID is left out and numbered by
// the database, so ORDER BY RID gives the rows back in the order they were inserted.
void insert(db::Connection& c, const QString& table, const QVariantList& values)
{
    c.execute(QStringLiteral("INSERT INTO %1 (txt, num, flo, day, bin) VALUES (?, ?, ?, ?, ?)").arg(table),
              values);
}

// Rows as comparable text: Null shown as <null>, dates as ISO, bytes as hex.
QStringList readBack(db::Connection& c, const QString& table)
{
    QStringList out;
    for (const QVariantList& row :
         test::allRows(c, QStringLiteral("SELECT txt, num, flo, day, bin FROM %1 ORDER BY RID").arg(table))) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i) {
            const QVariant& v = row.at(i);
            // Tested before the column kinds, because toString() would turn a null into an empty
            // text and hide the very difference the tests look for.
            if (v.isNull())
                cells << QStringLiteral("<null>");
            else if (i == 2)
                cells << QString::number(v.toDouble(), 'g', 17);
            else if (i == 3)
                cells << dates::formatDate(v);
            else if (i == 4)
                cells << QString::fromLatin1(v.toByteArray().toHex());
            else
                cells << v.toString();
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Includes the zero byte, tab, newline, backslash and the values above 127, which a text-based
// transfer could cut short or alter.
QByteArray everyByte()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b;
}

// The first rows set nulls against empty text and zero. Tabs, line breaks, \N and \. carry meaning
// in PostgreSQL's COPY text format and must arrive as plain text. The four characters \x00 given
// as bytes look like a hex literal but must stay four bytes, 5c783030. The last row supplies
// numbers, a date with spaces around it and bytes all as text.
const QVariantList kRows[] = {
    {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    {QStringLiteral(""), 0, 0.0, QStringLiteral("2000-02-29"), QVariant()},
    {QStringLiteral("tab\there"), -7, 0.1, QStringLiteral("1899-12-31"), everyByte()},
    {QStringLiteral("line\nbreak\r\nend"), 2147483647, -2.5e300, QStringLiteral("9999-12-31"),
     QByteArray("\\x00", 4)},
    {QStringLiteral("back\\slash \\N \\."), 42, 1.0 / 3.0, QStringLiteral("1900-01-01"),
     QByteArray("\0\t\n", 3)},
    {QStringLiteral("中文 单位名称"), QStringLiteral("12"), QStringLiteral("3.25"),
     QStringLiteral(" 2024-06-01 "), QStringLiteral("text as bytes")},
};

using EnginePair = std::tuple<Engine, Engine>;

class CopyRowsBetween : public ::testing::TestWithParam<EnginePair>
{
protected:
    void SetUp() override
    {
        // One PostgreSQL side is enough to need the server; the SQLite to SQLite pairing runs
        // without it. After a skip both pointers stay null and the test body does not run.
        const auto [from, to] = GetParam();
        if ((from == Engine::Postgres || to == Engine::Postgres) && test::postgresServer().isEmpty())
            GTEST_SKIP() << "no test server configured (ZCPS_TEST_PG)";
        m_source = test::TestDatabase::empty(from);
        m_target = test::TestDatabase::empty(to);
        createTable(m_source->connection(), QStringLiteral("src"));
        createTable(m_target->connection(), QStringLiteral("dst"), /*upperCaseNames=*/true);
    }

    db::Connection& source() { return m_source->connection(); }
    db::Connection& target() { return m_target->connection(); }

    // Each side owns its own database, even when both use the same engine.
    std::unique_ptr<test::TestDatabase> m_source;
    std::unique_ptr<test::TestDatabase> m_target;
};

} // namespace

TEST_P(CopyRowsBetween, keeps_every_value_and_tells_null_from_empty)
{
    for (const QVariantList& row : kRows)
        insert(source(), QStringLiteral("src"), row);

    const int copied = db::copyRows(source(), QStringLiteral("SELECT * FROM src ORDER BY RID"), {}, target(),
                                    QStringLiteral("dst"));

    EXPECT_EQ(copied, int(std::size(kRows)));
    const QStringList got = readBack(target(), QStringLiteral("dst"));
    // One line per entry of kRows, in the same order. The text inputs of the last row come out in
    // the column's kind: "12" as 12, " 2024-06-01 " without its spaces, and the bytes as hex.
    const QStringList want{
        QStringLiteral("<null>|<null>|<null>|<null>|<null>"),
        QStringLiteral("|0|0|2000-02-29|<null>"),
        QStringLiteral("tab\there|-7|0.10000000000000001|1899-12-31|") +
            QString::fromLatin1(everyByte().toHex()),
        QStringLiteral("line\nbreak\r\nend|2147483647|-2.5000000000000001e+300|9999-12-31|5c783030"),
        QStringLiteral("back\\slash \\N \\.|42|0.33333333333333331|1900-01-01|00090a"),
        QStringLiteral("中文 单位名称|12|3.25|2024-06-01|") +
            QString::fromLatin1(QByteArray("text as bytes").toHex()),
    };
    EXPECT_EQ(got, want);
    // The key is the destination's own.
    EXPECT_EQ(target().scalar(QStringLiteral("SELECT min(RID) FROM dst")).toInt(), 1);
}

TEST_P(CopyRowsBetween, hook_changes_values_before_they_are_checked)
{
    // The date candidates are stored in txt because a real date column could refuse "not a date"
    // already on insert. The query then offers the same text a second time AS day.
    insert(source(), QStringLiteral("src"), {QStringLiteral("2001-01-01"), 1, 1.5, QVariant(), QVariant()});
    insert(source(), QStringLiteral("src"), {QStringLiteral("not a date"), 2, 2.5, QVariant(), QVariant()});

    db::CopyOptions options;
    options.eachRow = [](db::CopyRow& row) {
        // Set under TXT although the query calls the column txt, so the lookup must ignore case.
        // number() counts from 1, giving "row 1" and "row 2".
        row.setValue(QStringLiteral("TXT"), QVariant(QStringLiteral("row %1").arg(row.number())));
        // The hook has to run before the date check: "not a date" does not parse and becomes null
        // here, otherwise the copy would be refused. Row 1 parses and keeps 2001-01-01. The query
        // has no bin, so that column ends up null.
        if (!dates::parseDate(row.value(QStringLiteral("day")).toString()))
            row.setValue(QStringLiteral("day"), QVariant());
    };
    db::copyRows(source(), QStringLiteral("SELECT txt, num, flo, txt AS day FROM src ORDER BY RID"), {},
                 target(), QStringLiteral("dst"), options);

    EXPECT_EQ(readBack(target(), QStringLiteral("dst")),
              (QStringList{QStringLiteral("row 1|1|1.5|2001-01-01|<null>"),
                           QStringLiteral("row 2|2|2.5|<null>|<null>")}));
}

TEST_P(CopyRowsBetween, refuses_a_copy_whole_and_names_the_fault)
{
    // Only the source gets this column, which makes it the one without a match in dst.
    source().execute(QStringLiteral("ALTER TABLE src ADD COLUMN extra %1")
                         .arg(source().dialect().columnType(db::ColumnType::Text)));
    insert(source(), QStringLiteral("src"), {QStringLiteral("2001-01-01"), 1, 1.0, QVariant(), QVariant()});
    // The second row carries the faults: month 13 in txt and 2.5 in flo. Its neighbours hold valid
    // dates and whole numbers, so an error that names row 2 has found the right one.
    insert(source(), QStringLiteral("src"), {QStringLiteral("2001-13-01"), 2, 2.5, QVariant(), QVariant()});
    insert(source(), QStringLiteral("src"), {QStringLiteral("2001-01-31"), 3, 3.0, QVariant(), QVariant()});
    source().execute(QStringLiteral("UPDATE src SET extra = 'e'"));
    // Must follow the update of all rows, which would overwrite the 2.5 with 'e'.
    source().execute(QStringLiteral("UPDATE src SET extra = '2.5' WHERE num = 2"));

    // Each case expects the same code and message for every pairing. Row numbers count the query's
    // rows, not the source keys: with WHERE num > 1 the row holding 2.5 is the first one returned
    // and is reported as row 1. In the flo case row 1 passes since 1.0 is whole. Skip forgives
    // only the missing column; the bad date beside it is still refused.
    const struct
    {
        const char* what;
        const char* sql;
        db::CopyOptions::MissingColumn missing;
        const char* code;
        const char* mentions;
    } cases[] = {
        {"missing column", "SELECT txt, extra FROM src", db::CopyOptions::MissingColumn::Fail, "42703",
         "源数据的列 extra 在表 dst 中不存在"},
        {"date that is none", "SELECT txt AS day FROM src ORDER BY RID", db::CopyOptions::MissingColumn::Fail,
         "22P02", "第 2 行，列 day：不是有效的日期"},
        {"text into a number", "SELECT txt AS num FROM src", db::CopyOptions::MissingColumn::Fail, "22P02",
         "列 num：不是整数"},
        // A fraction is never cut to a whole number, whether it comes as a number or as text.
        {"fraction into a whole number", "SELECT flo AS num FROM src ORDER BY RID",
         db::CopyOptions::MissingColumn::Fail, "22P02",
         "第 2 行，列 num：不是整数，不能存入整数列（值：2.5）"},
        {"fraction as text into a whole number", "SELECT extra AS num FROM src WHERE num > 1 ORDER BY RID",
         db::CopyOptions::MissingColumn::Fail, "22P02",
         "第 1 行，列 num：不是整数，不能存入整数列（值：2.5）"},
        {"skipped column, bad date", "SELECT extra, txt AS day FROM src ORDER BY RID",
         db::CopyOptions::MissingColumn::Skip, "22P02", "2001-13-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::CopyOptions options;
        options.missingColumn = c.missing;
        try {
            db::copyRows(source(), QString::fromLatin1(c.sql), {}, target(), QStringLiteral("dst"), options);
            ADD_FAILURE() << "copied";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.code(), QLatin1String(c.code));
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.mentions))) << e.text().toStdString();
        }
        // A refused copy must also close the transaction it opened, and the good first row must
        // not survive. An empty dst is what the next case starts from.
        EXPECT_FALSE(target().inTransaction());
        EXPECT_EQ(target().scalar(QStringLiteral("SELECT count(*) FROM dst")).toInt(), 0);
    }

    db::CopyOptions skip;
    skip.missingColumn = db::CopyOptions::MissingColumn::Skip;
    // The query refused as the first case now succeeds: extra is left out and the 3 texts are
    // stored.
    EXPECT_EQ(db::copyRows(source(), QStringLiteral("SELECT txt, extra FROM src"), {}, target(),
                           QStringLiteral("dst"), skip),
              3);
}

TEST_P(CopyRowsBetween, a_number_written_as_text_is_taken_only_in_plain_decimal_form)
{
    // PostgreSQL's own float input accepts these four spellings, so the copy has to refuse them
    // itself and do so alike for the whole-number and the float column.
    for (const char* text : {"nan", "inf", "-Infinity", "1e3"}) {
        for (const char* column : {"num", "flo"}) {
            SCOPED_TRACE(std::string(text) + " into " + column);
            source().execute(QStringLiteral("DELETE FROM src"));
            // "12" suits either column, so the fault lies in row 2 and the first row has to be
            // undone. Keys may keep rising after the DELETE, but the reported number counts the
            // query's rows and stays 2.
            insert(source(), QStringLiteral("src"), {QStringLiteral("12"), 1, 1.0, QVariant(), QVariant()});
            insert(source(), QStringLiteral("src"),
                   {QString::fromLatin1(text), 2, 2.0, QVariant(), QVariant()});
            try {
                db::copyRows(source(), QStringLiteral("SELECT txt AS %1 FROM src ORDER BY RID").arg(column),
                             {}, target(), QStringLiteral("dst"));
                ADD_FAILURE() << "copied";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.code(), QLatin1String("22P02"));
                EXPECT_TRUE(e.text().startsWith(QStringLiteral("第 2 行"))) << e.text().toStdString();
            }
            EXPECT_EQ(target().scalar(QStringLiteral("SELECT count(*) FROM dst")).toInt(), 0);
        }
    }
}

TEST_P(CopyRowsBetween, failure_inside_the_callers_transaction_rolls_back_with_it)
{
    insert(source(), QStringLiteral("src"), {QStringLiteral("2001-02-28"), 1, 1.0, QVariant(), QVariant()});
    insert(source(), QStringLiteral("src"), {QStringLiteral("2001-02-30"), 2, 2.0, QVariant(), QVariant()});
    {
        // The transaction belongs to the caller, so copyRows() may neither commit it nor end it;
        // inTransaction() is checked after a successful copy for that reason.
        db::Transaction tx(target());
        insert(target(), QStringLiteral("dst"), {QStringLiteral("before"), 0, 0.0, QVariant(), QVariant()});
        EXPECT_EQ(db::copyRows(source(), QStringLiteral("SELECT txt, num FROM src"), {}, target(),
                               QStringLiteral("dst")),
                  2);
        EXPECT_TRUE(target().inTransaction());
        // 2001-02-28 is valid and 2001-02-30 is not, so the copy fails at its second row, inside a
        // transaction that already holds three new rows.
        EXPECT_THROW(db::copyRows(source(), QStringLiteral("SELECT txt AS day FROM src ORDER BY RID"), {},
                                  target(), QStringLiteral("dst")),
                     db::DbError);
    }
    // The block ended without a commit, so the "before" row and both rows of the successful copy
    // are gone as well.
    EXPECT_EQ(target().scalar(QStringLiteral("SELECT count(*) FROM dst")).toInt(), 0);

    {
        db::Transaction tx(target());
        EXPECT_EQ(db::copyRows(source(), QStringLiteral("SELECT txt, num FROM src"), {}, target(),
                               QStringLiteral("dst")),
                  2);
        tx.commit();
    }
    // Exactly 2: the rows last only through the caller's commit, and the earlier failure left the
    // connection fit for a new transaction.
    EXPECT_EQ(target().scalar(QStringLiteral("SELECT count(*) FROM dst")).toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, CopyRowsBetween,
                         ::testing::Values(EnginePair{Engine::Sqlite, Engine::Postgres},
                                           EnginePair{Engine::Postgres, Engine::Sqlite},
                                           EnginePair{Engine::Sqlite, Engine::Sqlite},
                                           EnginePair{Engine::Postgres, Engine::Postgres}),
                         [](const ::testing::TestParamInfo<EnginePair>& info) {
                             const auto name = [](Engine e) {
                                 return e == Engine::Postgres ? "Postgres" : "Sqlite";
                             };
                             // Builds names such as SqliteToPostgres. GoogleTest requires them to
                             // be unique and made of letters, digits or underscores. The first
                             // part is wrapped in std::string because two character pointers
                             // cannot be added.
                             return std::string(name(std::get<0>(info.param))) + "To" +
                                    name(std::get<1>(info.param));
                         });

TEST(CopyRowsIntoServer, value_the_server_refuses_comes_back_with_its_sqlstate)
{
    if (test::postgresServer().isEmpty())
        GTEST_SKIP() << "no test server configured (ZCPS_TEST_PG)";
    auto file = test::TestDatabase::empty(Engine::Sqlite);
    auto server = test::TestDatabase::empty(Engine::Postgres);
    createTable(file->connection(), QStringLiteral("src"));
    createTable(server->connection(), QStringLiteral("dst"));
    insert(file->connection(), QStringLiteral("src"), {QStringLiteral("ok"), 1, 0.0, QVariant(), QVariant()});
    // 1 << 40 is 1099511627776, far above 2147483647. SQLite stores it, and it is a whole number,
    // so the refusal comes from the server's integer column. The cast comes before the shift
    // because a plain int cannot be shifted that far.
    insert(file->connection(), QStringLiteral("src"),
           {QStringLiteral("too big"), qlonglong(1) << 40, 0.0, QVariant(), QVariant()});

    try {
        db::copyRows(file->connection(), QStringLiteral("SELECT * FROM src"), {}, server->connection(),
                     QStringLiteral("dst"));
        FAIL() << "copied";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.code(), QLatin1String("22003"));
    }
    // The connection is usable afterwards and holds nothing of the copy.
    EXPECT_EQ(server->connection().scalar(QStringLiteral("SELECT count(*) FROM dst")).toInt(), 0);
}
