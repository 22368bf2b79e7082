/*
 * Exercises the recordset, a cursor over a query's rows that can filter, edit and write them back,
 * on both database engines. A fixture gives each test a fresh database with one table, t1. Rows go
 * in by plain SQL, changes are made through a Recordset, and the outcome is mostly counted over a
 * second connection, so that only what reached the database is seen. Two lock modes matter:
 * Optimistic writes on update() or when the cursor leaves a changed row, while BatchOptimistic
 * holds changes until updateBatch(). The last test needs no database and checks how a SELECT is
 * recognised as reading a single table.
 */
#include "db/Recordset.h"

#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/SelectSource.h"
#include "db/Stream.h"
#include "db/Transaction.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <functional>
#include <QDir>
#include <QFile>

using namespace zcps;
using db::Recordset;
using Lock = db::Recordset::Lock;

namespace {

// One row of t1 as add() binds it. A QVariant member left as {} binds Null; of the two strings
// only name is checked for nullptr.
struct Person
{
    const char* code;
    const char* name; // nullptr: Null
    QVariant num;
    QVariant amount;
    // ISO text such as 2020-01-31, or {} for Null.
    QVariant born;
};

// Rows seen from the current position on, by one column's text.
QStringList texts(Recordset& rs, const QString& field)
{
    // Leaves the cursor at EOF, so a caller that needs the rows again has to move it back first.
    // Null and empty text look the same here, since text() gives an empty string for both.
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(field);
    return out;
}

} // namespace

// Holds the database of one test. Rows are added and recordsets opened on c(), while countWhere()
// looks from outside over a connection of its own.
class RecordsetTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip in the base SetUp returns from that function only, so without this check the code
        // below would still set up a database for a test that is not going to run.
        if (IsSkipped())
            return;
        m_db = test::TestDatabase::empty(engine());
        const db::Dialect& d = c().dialect();
        for (const QString& statement : d.prelude())
            c().execute(statement);
        // The column types come from the dialect, so the same tests fit either engine. CodeID and
        // Name share %2, the text type. NOT NULL on Name is what
        // failed_batch_writes_nothing_and_stays_pending uses to make a write fail.
        c().execute(
            QStringLiteral("CREATE TABLE t1 (%1, CodeID %2, Name %2 NOT NULL, Num %3, Amount %4, Born %5, "
                           "Data %6)")
                .arg(d.ridColumn(), d.columnType(db::ColumnType::Text), d.columnType(db::ColumnType::Int),
                     d.columnType(db::ColumnType::Float), d.columnType(db::ColumnType::Date),
                     d.columnType(db::ColumnType::Blob)));
    }

    // Usable only after SetUp() has filled m_db.
    db::Connection& c() { return m_db->connection(); }

    // Inserts by SQL rather than through a Recordset, so the starting rows do not depend on the
    // code under test. RID is left out of the column list and is given by the engine.
    void add(const Person& p)
    {
        c().execute(QStringLiteral("INSERT INTO t1 (CodeID, Name, Num, Amount, Born) VALUES (?, ?, ?, ?, ?)"),
                    {QString::fromUtf8(p.code), p.name ? QVariant(QString::fromUtf8(p.name)) : QVariant(),
                     p.num, p.amount, p.born});
    }
    // Adds rows named n1, n2 and so on, with Num equal to the number in the name, so a row read in
    // RID order can be told by its position.
    void addNumbered(int count)
    {
        // The pointer from qPrintable() lives only to the end of the full expression, which is
        // after add() has returned. Keeping the Person in a variable of its own would leave name
        // dangling.
        for (int i = 1; i <= count; ++i)
            add({"N", qPrintable(QStringLiteral("n%1").arg(i)), i, {}, {}});
    }
    // Opens a new connection for each count, so changes still pending in a Recordset, or not yet
    // committed on c(), are not counted. The condition is pasted into the SQL as it stands.
    int countWhere(const QString& where)
    {
        return m_db->openAnother()->scalar(QStringLiteral("SELECT count(*) FROM t1 WHERE ") + where).toInt();
    }

    // Built anew for each test, so no rows carry over from one test to the next.
    std::unique_ptr<test::TestDatabase> m_db;
};

TEST_P(RecordsetTest, null_differs_from_empty_text_and_names_ignore_case)
{
    // Name is "" and not nullptr, so empty text is bound, which NOT NULL accepts. The three {}
    // bind Null.
    add({"AC", "", {}, {}, {}});
    c().execute(QStringLiteral("INSERT INTO t1 (CodeID, Name) VALUES ('ac', 'x')"));
    Recordset rs(c(), QStringLiteral("SELECT * FROM t1 ORDER BY RID"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("CODEID")), rs.fieldIndex(QStringLiteral("codeid")));
    EXPECT_GE(rs.fieldIndex(QStringLiteral("Rid")), 0);
    // text() cannot tell Null from empty text, so the difference is checked with value(): the
    // empty Name is not Null, the unset Num is.
    EXPECT_FALSE(rs.value(QStringLiteral("NAME")).isNull());
    EXPECT_EQ(rs.value(QStringLiteral("name")).toString(), QString());
    EXPECT_TRUE(rs.value(QStringLiteral("num")).isNull());
    EXPECT_EQ(rs.text(QStringLiteral("Num")), QString());

    // EXPECT_THROW would check the type alone; catching the error here lets the test look for the
    // field's name in its message.
    try {
        (void)rs.value(QStringLiteral("NoSuch"));
        FAIL() << "read an unknown field";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("NoSuch"))) << e.what();
    }
    // Stepping from the last row to EOF is allowed. There is no current row there, so reading a
    // field or moving further on throws.
    rs.moveLast();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW((void)rs.value(QStringLiteral("Name")), db::DbError);
    EXPECT_THROW(rs.moveNext(), db::DbError);

    // Text compares ignore letter case in SQL too, literal or bound.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT count(*) FROM t1 WHERE codeid='ac'")).toInt(), 2);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT count(*) FROM t1 WHERE CodeID = ?"), {QStringLiteral("Ac")})
                  .toInt(),
              2);
}

TEST_P(RecordsetTest, moves_by_position_and_reports_bof_eof)
{
    addNumbered(3);
    Recordset rs(c(), QStringLiteral("SELECT RID, Name FROM t1 ORDER BY RID"));
    // With rows present the cursor starts on the first one, and positions count from 1.
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.absolutePosition(), 1);
    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.text(QStringLiteral("name")), QStringLiteral("n3"));
    rs.movePrevious();
    EXPECT_EQ(rs.absolutePosition(), 2);
    rs.moveFirst();
    // One step back from row 1 reaches BOF, and a second throws. From BOF moveNext() goes to row 1
    // (n1), not to row 2.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_THROW(rs.movePrevious(), db::DbError);
    rs.moveNext();
    EXPECT_EQ(rs.text(QStringLiteral("name")), QStringLiteral("n1"));
    // With three rows the valid positions are 1 to 3, so the values just outside each end are
    // tried.
    EXPECT_THROW(rs.setAbsolutePosition(4), db::DbError);
    EXPECT_THROW(rs.setAbsolutePosition(0), db::DbError);

    // An empty result is at BOF and EOF at the same time.
    Recordset none(c(), QStringLiteral("SELECT * FROM t1 WHERE 1 = 0"));
    EXPECT_TRUE(none.bof());
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(none.recordCount(), 0);
}

TEST_P(RecordsetTest, filter_and_find_forms)
{
    add({"AC", "Alpha", 10, 1.5, QStringLiteral("2020-01-31")});
    add({"ab", "beta", 2, {}, QStringLiteral("2021-06-01")});
    add({"XY", "Gamma", 30, 3.25, {}});
    add({"zz", "O'Brien", 7, 0.5, QStringLiteral("2019-12-31")});
    Recordset rs(c(), QStringLiteral("SELECT * FROM t1 ORDER BY RID"), Lock::BatchOptimistic);

    // Some cases pin down an edge. AC has amount 1.5, so "amount > 1.5" leaves it out. "amount =
    // null" finds the Null in ab, where SQL would match nothing. "num = '10'" compares as a number
    // although it is quoted. "[Name] > 'b'" keeps Gamma because case is ignored; by character code
    // 'G' comes before 'b'.
    const struct
    {
        const char* criteria;
        // CodeIDs of the rows expected to show, in RID order and parted by blanks; empty when none
        // match.
        const char* codes;
    } filters[] = {
        {"codeid='ac'", "AC"},
        {"CODEID = 'AB' and num < 5", "ab"},
        {"num >= 10", "AC XY"},
        {"num <> 2", "AC XY zz"},
        {"num = '10'", "AC"},
        {"Name like 'g%'", "XY"},
        {"name LIKE '%A'", "AC ab XY"},
        {"name like '%BRI%'", "zz"},
        {"name = 'O''Brien'", "zz"},
        {"amount > 1.5", "XY"},
        {"amount = null", "ab"},
        {"born < '2021-01-01' and born >= #2020-01-01#", "AC"},
        {"[Name] > 'b'", "ab XY zz"},
        {"codeid = 'none'", ""},
        {"", "AC ab XY zz"},
    };
    for (const auto& f : filters) {
        // Each filter replaces the one before and puts the cursor on the first match. Both are
        // needed here, because texts() left the cursor at EOF in the previous round.
        rs.setFilter(QString::fromUtf8(f.criteria));
        // SkipEmptyParts turns "" into an empty list; without it the split would give one empty
        // string and the expected count would be 1.
        const QStringList want = QString::fromUtf8(f.codes).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The count and EOF are checked first, since texts() moves the cursor to the end.
        EXPECT_EQ(rs.recordCount(), want.size()) << f.criteria;
        EXPECT_EQ(rs.eof(), want.isEmpty()) << f.criteria;
        EXPECT_EQ(texts(rs, QStringLiteral("codeid")), want) << f.criteria;
    }
    // In turn: text without quotes, an unknown field, OR, a missing operator and an unclosed
    // quote. The last accepted filter was the empty one, so all 4 rows must still show.
    for (const char* bad : {"codeid = ac", "nosuch = '1'", "num = 1 or num = 2", "num 1", "name = 'open"}) {
        EXPECT_THROW(rs.setFilter(QString::fromUtf8(bad)), db::DbError) << bad;
        EXPECT_EQ(rs.recordCount(), 4) << "a refused filter keeps the rows shown";
    }

    const struct
    {
        // Position of the row where the search begins.
        int from;
        const char* criteria;
        const char* found; // nullptr: EOF
    } finds[] = {
        {1, "num > 5", "AC"}, // the current row counts
        {2, "num > 5", "XY"},
        {1, "name like 'o%'", "zz"},
        {4, "codeid = 'AC'", nullptr},
    };
    // The search runs forward and does not wrap. From row 2, "num > 5" passes over ab (2) and
    // stops at XY (30). From row 4, AC in row 1 is not found, and the cursor ends at EOF.
    for (const auto& f : finds) {
        rs.setAbsolutePosition(f.from);
        const bool found = rs.find(QString::fromUtf8(f.criteria));
        EXPECT_EQ(found, f.found != nullptr) << f.criteria;
        if (f.found)
            EXPECT_EQ(rs.text(QStringLiteral("CodeID")), QString::fromUtf8(f.found)) << f.criteria;
        else
            EXPECT_TRUE(rs.eof()) << f.criteria;
    }
    // The last search ended at EOF. Going back to a row makes sure the throw comes from the
    // criteria: find() takes a single comparison, where setFilter() also takes several joined by
    // AND.
    rs.moveFirst();
    EXPECT_THROW(rs.find(QStringLiteral("num > 1 and num < 5")), db::DbError);
}

TEST_P(RecordsetTest, update_batch_writes_all_pending_rows_or_only_the_current_one)
{
    addNumbered(60);
    Recordset rs(c(), QStringLiteral("SELECT * FROM t1 ORDER BY RID"), Lock::BatchOptimistic);
    ASSERT_TRUE(rs.isWritable());
    EXPECT_EQ(rs.tableName(), QStringLiteral("t1"));
    // Every row gets a new Name and every third also a new Num, so the batch holds rows with
    // different sets of changed columns. Row 30 must end as m30 with 3000, while row 31 keeps its
    // Num of 31.
    for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
        rs.setValue(QStringLiteral("NAME"), QStringLiteral("m%1").arg(i));
        if (i % 3 == 0) // a second set of changed columns
            rs.setValue(QStringLiteral("num"), i * 100);
    }
    EXPECT_TRUE(rs.hasPendingChanges());
    // Moving off a changed row does not write it in this mode, so the other connection still sees
    // none of the 60 new names.
    EXPECT_EQ(countWhere(QStringLiteral("Name LIKE 'm%'")), 0);
    rs.updateBatch();
    EXPECT_FALSE(rs.hasPendingChanges());
    EXPECT_EQ(countWhere(QStringLiteral("Name LIKE 'm%'")), 60);
    EXPECT_EQ(countWhere(QStringLiteral("Num = 3000 AND Name = 'm30'")), 1);
    EXPECT_EQ(countWhere(QStringLiteral("Num = 31 AND Name = 'm31'")), 1);

    rs.setAbsolutePosition(5);
    rs.setValue(QStringLiteral("Name"), QStringLiteral("five"));
    rs.setAbsolutePosition(6);
    rs.setValue(QStringLiteral("Name"), QStringLiteral("six"));
    // The current row is 6, so "six" is written and "five" on row 5 stays pending.
    rs.updateBatch(Recordset::Affect::Current);
    EXPECT_EQ(countWhere(QStringLiteral("Name IN ('five', 'six')")), 1);
    EXPECT_EQ(countWhere(QStringLiteral("Name = 'six'")), 1);
    EXPECT_TRUE(rs.hasPendingChanges());
    // requery() drops the pending "five" and reads the table again, where row 5 still has m5 from
    // the first batch.
    rs.requery();
    EXPECT_FALSE(rs.hasPendingChanges());
    rs.setAbsolutePosition(5);
    EXPECT_EQ(rs.text(QStringLiteral("name")), QStringLiteral("m5"));
}

TEST_P(RecordsetTest, optimistic_writes_at_once_batch_keeps_pending)
{
    addNumbered(4);
    {
        Recordset rs(c(), QStringLiteral("SELECT * FROM t1 ORDER BY RID"), Lock::Optimistic);
        rs.setValue(QStringLiteral("Name"), QStringLiteral("first"));
        rs.update();
        EXPECT_EQ(countWhere(QStringLiteral("Name = 'first'")), 1);
        rs.moveNext();
        rs.setValue(QStringLiteral("Name"), QStringLiteral("second"));
        rs.moveNext(); // leaving a changed row writes it
        EXPECT_EQ(countWhere(QStringLiteral("Name = 'second'")), 1);
        EXPECT_EQ(rs.text(QStringLiteral("name")), QStringLiteral("n3"));
        // The deletion reaches the table at once and the count drops from 4 to 3, but the cursor
        // keeps the deleted row's place. The next moveNext() therefore lands on n4 and does not
        // skip it.
        rs.deleteCurrent();
        EXPECT_EQ(countWhere(QStringLiteral("Name = 'n3'")), 0);
        EXPECT_EQ(rs.recordCount(), 3);
        rs.moveNext(); // to the row after the deleted one
        EXPECT_EQ(rs.text(QStringLiteral("name")), QStringLiteral("n4"));
        rs.setValue(QStringLiteral("Name"), QStringLiteral("fourth"));
        // Closing writes a changed current row too, just as moving off it does.
        rs.close();
        EXPECT_EQ(countWhere(QStringLiteral("Name = 'fourth'")), 1);
    }
    // The table now holds first, second and fourth. The first is marked for deletion and the
    // second renamed.
    Recordset rs(c(), QStringLiteral("SELECT * FROM t1 ORDER BY RID"), Lock::BatchOptimistic);
    rs.deleteCurrent();
    rs.moveNext();
    rs.setValue(QStringLiteral("Name"), QStringLiteral("kept"));
    rs.moveNext();
    // In batch mode update() does not reach the database. The recordset already shows 2 rows,
    // while the table keeps 3 until updateBatch().
    rs.update();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(countWhere(QStringLiteral("1 = 1")), 3);
    EXPECT_EQ(countWhere(QStringLiteral("Name = 'kept'")), 0);
    rs.updateBatch();
    EXPECT_EQ(countWhere(QStringLiteral("1 = 1")), 2);
    EXPECT_EQ(countWhere(QStringLiteral("Name = 'kept'")), 1);

    // A row another client deleted meanwhile is an error, not a silent no-op.
    m_db->openAnother()->execute(QStringLiteral("DELETE FROM t1"));
    // This recordset still holds "kept" and "fourth", so it can edit a row that is gone from the
    // table. The change stays pending after the failed write.
    rs.moveFirst();
    rs.setValue(QStringLiteral("Name"), QStringLiteral("lost"));
    EXPECT_THROW(rs.updateBatch(), db::DbError);
    EXPECT_TRUE(rs.hasPendingChanges());
}

TEST_P(RecordsetTest, add_new_reads_back_the_rid)
{
    addNumbered(2);
    Recordset rs(c(), QStringLiteral("SELECT * FROM t1 ORDER BY RID"), Lock::BatchOptimistic);
    // The filter shows n2 alone. The new row does not match it and is shown all the same, which
    // gives the count and position of 2 below.
    rs.setFilter(QStringLiteral("name = 'n2'"));
    rs.addNew();
    EXPECT_TRUE(rs.value(QStringLiteral("rid")).isNull());
    rs.setValue(QStringLiteral("name"), QStringLiteral("added"));
    rs.setValue(QStringLiteral("CodeID"), QStringLiteral("NEW"));
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.absolutePosition(), 2);
    rs.updateBatch();
    // The cursor is still on the added row, whose RID was Null before the write and has now been
    // filled in from the database.
    const QVariant rid = rs.value(QStringLiteral("RID"));
    ASSERT_FALSE(rid.isNull());

    auto other = m_db->openAnother();
    Recordset seen(*other, QStringLiteral("SELECT Name, Num FROM t1 WHERE RID = ?"), Lock::ReadOnly, {rid});
    ASSERT_EQ(seen.recordCount(), 1);
    EXPECT_EQ(seen.text(QStringLiteral("name")), QStringLiteral("added"));
    // A column that was never set on the new row is stored as Null.
    EXPECT_TRUE(seen.value(QStringLiteral("num")).isNull());

    // Optimistic: update() inserts at once, and the key is there for a later change of the row.
    Recordset now(c(), QStringLiteral("SELECT RID, Name FROM t1"), Lock::Optimistic);
    now.addNew();
    now.setValue(QStringLiteral("Name"), QStringLiteral("now"));
    now.update();
    now.setValue(QStringLiteral("Name"), QStringLiteral("later"));
    now.update();
    EXPECT_EQ(countWhere(QStringLiteral("Name = 'later' AND RID = ") + now.text(QStringLiteral("rid"))), 1);
    // Two numbered rows, "added" and "now", which has become "later": the second update() changed
    // the row and did not insert another.
    EXPECT_EQ(countWhere(QStringLiteral("1 = 1")), 4);
}

// A second copy holding the row it read must never write into a newer row that took over its key.
TEST_P(RecordsetTest, a_deleted_rows_rid_is_never_given_again)
{
    addNumbered(3);
    Recordset held(c(), QStringLiteral("SELECT RID, Name FROM t1 ORDER BY RID"), Lock::Optimistic);
    // The last row is used because it has the highest RID. An engine that takes the highest key
    // left plus one would hand that RID out again, so the new row's key must be strictly greater.
    held.moveLast();
    const QVariant last = held.value(QStringLiteral("RID"));
    m_db->openAnother()->execute(QStringLiteral("DELETE FROM t1 WHERE RID = ?"), {last});
    add({"N", "new", 4, {}, {}});
    EXPECT_GT(c().scalar(QStringLiteral("SELECT RID FROM t1 WHERE Name = 'new'")).toLongLong(),
              last.toLongLong());

    held.setValue(QStringLiteral("Name"), QStringLiteral("edited by the other copy"));
    // The old RID matches no row any more, so the update fails and the new row keeps its name.
    EXPECT_THROW(held.update(), db::DbError);
    EXPECT_EQ(countWhere(QStringLiteral("Name = 'new'")), 1);
}

TEST_P(RecordsetTest, failed_batch_writes_nothing_and_stays_pending)
{
    addNumbered(3);
    Recordset rs(c(), QStringLiteral("SELECT * FROM t1 ORDER BY RID"), Lock::BatchOptimistic);
    // The batch mixes a change, a deletion, a change that must fail and an insert, so each kind of
    // write has to be undone or held back.
    rs.setValue(QStringLiteral("Name"), QStringLiteral("changed"));
    rs.moveNext();
    rs.deleteCurrent();
    rs.moveNext();
    rs.setValue(QStringLiteral("Name"), QVariant()); // violates NOT NULL
    rs.addNew();
    rs.setValue(QStringLiteral("Name"), QStringLiteral("added"));

    EXPECT_THROW(rs.updateBatch(), db::DbError);
    // updateBatch() must not leave a transaction open on the connection when it fails.
    EXPECT_FALSE(c().inTransaction());
    EXPECT_TRUE(rs.hasPendingChanges());
    // The current row is still the added one.
    EXPECT_TRUE(rs.value(QStringLiteral("RID")).isNull()) << "a rolled-back insert left its key behind";
    EXPECT_EQ(countWhere(QStringLiteral("Name IN ('n1', 'n2', 'n3')")), 3);
    EXPECT_EQ(countWhere(QStringLiteral("1 = 1")), 3);

    // Inside the caller's transaction the error reaches the caller, whose rollback undoes all.
    {
        // Nothing commits tx, so leaving the block rolls it back. The count below has to come
        // after the block.
        db::Transaction tx(c());
        EXPECT_THROW(rs.updateBatch(), db::DbError);
    }
    EXPECT_EQ(countWhere(QStringLiteral("Name IN ('n1', 'n2', 'n3')")), 3);

    // The deleted n2 is no longer among the rows shown, so one step from the first row lands on
    // n3, whose Name was Null. Giving it a text lets the whole batch through: 3 rows, less one
    // deleted, plus one added, makes 3.
    rs.moveFirst();
    rs.moveNext();
    rs.setValue(QStringLiteral("Name"), QStringLiteral("fixed"));
    rs.updateBatch();
    EXPECT_FALSE(rs.hasPendingChanges());
    EXPECT_EQ(countWhere(QStringLiteral("Name IN ('changed', 'fixed', 'added')")), 3);
    EXPECT_EQ(countWhere(QStringLiteral("1 = 1")), 3);
}

TEST_P(RecordsetTest, blob_round_trip)
{
    QByteArray bytes;
    // As 7 is odd, the pattern runs through all 256 byte values, zero included, before it repeats.
    // Data cut at a zero byte or changed as text would show up, and 70000 bytes is more than a
    // 16-bit length can hold.
    for (int i = 0; i < 70000; ++i)
        bytes.append(char((i * 7) & 0xff));
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("paper.doc"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the file, so loadFileBytes() below finds all the bytes.
    f.close();

    Recordset rs(c(), QStringLiteral("SELECT RID, Name, Data FROM t1"), Lock::Optimistic);
    rs.addNew();
    rs.setValue(QStringLiteral("name"), QStringLiteral("paper"));
    rs.setValue(QStringLiteral("data"), db::loadFileBytes(path));
    rs.update();
    Recordset back(c(), QStringLiteral("SELECT Data FROM t1"));
    EXPECT_EQ(back.value(QStringLiteral("DATA")).toByteArray(), bytes);
    EXPECT_THROW((void)db::loadFileBytes(path + QStringLiteral(".missing")), db::DbError);
}

TEST_P(RecordsetTest, empty_text_into_a_typed_column_stores_null_and_dates_read_as_iso_text)
{
    add({"X", "a", 5, 2.5, QStringLiteral("2020-02-29")});
    Recordset rs(c(), QStringLiteral("SELECT * FROM t1"), Lock::Optimistic);
    // The date comes back as text, not as a QDate.
    EXPECT_EQ(rs.value(QStringLiteral("born")), QVariant(QStringLiteral("2020-02-29")));
    // A null QString and an empty one are both tried. In the number and date columns they are
    // stored as Null, while the text column CodeID keeps ''.
    rs.setValue(QStringLiteral("Num"), QString());
    rs.setValue(QStringLiteral("Amount"), QStringLiteral(""));
    rs.setValue(QStringLiteral("Born"), QStringLiteral(""));
    rs.setValue(QStringLiteral("CodeID"), QStringLiteral(""));
    rs.update();
    EXPECT_EQ(countWhere(QStringLiteral("Num IS NULL AND Amount IS NULL AND Born IS NULL AND CodeID = ''")),
              1);
    // Reads the row from the database again, so the checks do not just see the values set above.
    rs.requery();
    EXPECT_TRUE(rs.value(QStringLiteral("born")).isNull());
    EXPECT_EQ(rs.value(QStringLiteral("codeid")), QVariant(QStringLiteral("")));

    // A QDate and a number given as text are converted to fit their columns.
    rs.setValue(QStringLiteral("Born"), QDate(2001, 3, 4));
    rs.setValue(QStringLiteral("Num"), QStringLiteral("42"));
    rs.update();
    rs.requery();
    EXPECT_EQ(rs.value(QStringLiteral("born")), QVariant(QStringLiteral("2001-03-04")));
    EXPECT_EQ(rs.value(QStringLiteral("num")).toInt(), 42);
    EXPECT_TRUE(rs.value(QStringLiteral("amount")).isNull());
}

TEST_P(RecordsetTest, read_only_sources_refuse_writes)
{
    addNumbered(2);
    c().execute(QStringLiteral("CREATE TABLE t2 (%1, Name %2)")
                    .arg(c().dialect().ridColumn(), c().dialect().columnType(db::ColumnType::Text)));
    // The first two read from two tables, the third does not select RID, and the last is opened
    // read-only although its SELECT alone could be written through.
    const struct
    {
        const char* sql;
        Lock lock;
    } sources[] = {
        {"SELECT a.RID, a.Name FROM t1 a INNER JOIN t2 b ON a.Name = b.Name", Lock::Optimistic},
        {"SELECT t1.RID, t1.Name FROM t1, t2", Lock::BatchOptimistic},
        {"SELECT Name FROM t1 WHERE Num > 0", Lock::Optimistic},
        {"SELECT * FROM t1", Lock::ReadOnly},
    };
    for (const auto& s : sources) {
        Recordset rs(c(), QString::fromUtf8(s.sql), s.lock);
        EXPECT_FALSE(rs.isWritable()) << s.sql;
        // t2 has no rows, so both joins come back empty and have no row to try a write on; for
        // them only isWritable() is checked.
        if (rs.eof())
            continue;
        try {
            rs.setValue(QStringLiteral("Name"), QStringLiteral("x"));
            FAIL() << "wrote through " << s.sql;
        } catch (const db::DbError& e) {
            // Only the start of the message is compared, as what follows the colon may differ from
            // source to source.
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("记录集是只读的："))) << e.what();
        }
        EXPECT_THROW(rs.addNew(), db::DbError) << s.sql;
        EXPECT_THROW(rs.deleteCurrent(), db::DbError) << s.sql;
    }
    EXPECT_EQ(countWhere(QStringLiteral("Name IN ('n1', 'n2')")), 2);
}

// These texts end up in the error boxes of windows that read and write through a recordset.
TEST_P(RecordsetTest, errors_name_the_fault_in_the_users_language)
{
    addNumbered(1);
    Recordset rs(c(), QStringLiteral("SELECT * FROM t1 ORDER BY RID"), Lock::BatchOptimistic);
    // Read now, because the expected text of the last case contains it and that case deletes the
    // row.
    const QString rid = rs.text(QStringLiteral("RID"));
    // The cases share rs and run in this order. "row gone" empties the table, so a case that needs
    // a row in the database has to come before it. "Name = " has 7 characters, so the missing
    // value is reported at position 8, just past the end.
    const struct
    {
        const char* what;
        std::function<void()> act;
        QString text;
    } cases[] = {
        {"unknown field", [&] { (void)rs.value(QStringLiteral("C0201")); },
         QStringLiteral("记录集中没有名为 C0201 的字段")},
        {"filter typo", [&] { rs.setFilter(QStringLiteral("Name = ")); },
         QStringLiteral("筛选条件“Name = ”第 8 个字符处有误：缺少比较的值（文字要放在单引号中）")},
        {"past the end",
         [&] {
             // With one row, the first moveNext() reaches EOF and the second throws.
             rs.moveLast();
             rs.moveNext();
             rs.moveNext();
         },
         QStringLiteral("已到记录集末尾")},
        {"row gone",
         [&] {
             rs.moveFirst();
             m_db->openAnother()->execute(QStringLiteral("DELETE FROM t1"));
             rs.setValue(QStringLiteral("Name"), QStringLiteral("lost"));
             rs.updateBatch();
         },
         QStringLiteral("找不到要更新的记录（RID %1）：读出后它已被他人修改或删除").arg(rid)},
    };
    // Inside this loop c is the case and hides the fixture's c().
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.act();
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.text(), c.text);
        }
    }
}

// TEST_P bodies run only when instantiated, which happens here. The plain TEST below is not part
// of it and runs once.
ZCPS_ON_BOTH_ENGINES(RecordsetTest);

TEST(SelectSource, tells_a_single_table_select)
{
    // Only the outer statement counts: a GROUP BY inside a subquery or the word join inside a
    // string literal does not rule a SELECT out. The table name comes back in the letter case it
    // was written in.
    const struct
    {
        const char* sql;
        const char* table; // empty: not a single-table select
    } cases[] = {
        {"select * from A001A001 where A0100 = ? order by RID", "A001A001"},
        {"Select RID, A0101 FROM a001a001 a WHERE a.B0110 like '01%'", "a001a001"},
        {"SELECT * FROM t1 WHERE x IN (SELECT y FROM t2 GROUP BY y) LIMIT 5", "t1"},
        {"SELECT 'a join b' AS note, RID FROM t1", "t1"},
        {"SELECT * FROM t1 INNER JOIN t2 ON t1.a = t2.a", ""},
        {"SELECT * FROM t1, t2", ""},
        {"SELECT DISTINCT a FROM t1", ""},
        {"SELECT a, count(*) FROM t1 GROUP BY a", ""},
        {"SELECT a FROM t1 UNION SELECT a FROM t2", ""},
        {"SELECT * FROM (SELECT * FROM t1) x", ""},
        {"UPDATE t1 SET a = 1", ""},
    };
    for (const auto& c : cases) {
        const db::SelectSource s = db::SelectSource::parse(QString::fromUtf8(c.sql));
        EXPECT_EQ(s.table(), QString::fromUtf8(c.table)) << c.sql;
        // reason() must be empty exactly when the SELECT reads a single table.
        EXPECT_EQ(s.reason().isEmpty(), s.isSingleTable()) << c.sql;
    }
}
