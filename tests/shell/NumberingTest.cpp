/*
 * Checks how evaluation numbers are built, stored and reported. One plain test covers the function
 * that joins region, unit and counter into a string. The database tests insert applicants, mostly
 * out of their expected order, run the numbering on the session's main connection and read the
 * number column back, so they judge what is stored and not what the run reports. The last test
 * goes through the job around a run and looks at the messages it shows. The title and merit kinds
 * work on different tables, number columns and sort keys.
 */
#include "app/Session.h"
#include "ScriptedUi.h"
#include "shell/EvaluationNumbering.h"
#include "shell/NumberingJob.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QApplication>
#include <QSet>
#include <stdexcept>

using namespace zcps;
using namespace zcps::shell;
using test::ScriptedUi;

// Pure formatting, with no database behind it: each row gives the three inputs and the exact
// string expected from them.
TEST(EvaluationNumber, parts_are_padded_as_digit_strings)
{
    const QVariant null;
    // Region and unit are QVariant so that a row can hold a null as well as an empty string; both
    // must give the same text.
    struct Case
    {
        QVariant region, unit;
        int counter;
        QString number;
    };
    // The first row splits as 01 + 000000000101 + 001: region padded to two digits, unit to
    // twelve, counter to three. Surplus leading zeros are dropped, so region "001" gives 01, and
    // counter 1000 simply takes a fourth digit. A missing or empty region becomes 00, but a
    // missing or empty unit becomes a lone 0, unlike the unit "0" of the seventh row, which fills
    // all twelve places.
    const Case cases[] = {
        {QStringLiteral("01"), QStringLiteral("0101"), 1, QStringLiteral("01000000000101001")},
        {QStringLiteral("1"), QStringLiteral("0102"), 12, QStringLiteral("01000000000102012")},
        {null, QStringLiteral("0102"), 1, QStringLiteral("00000000000102001")},
        {QStringLiteral(""), QStringLiteral("0102"), 1, QStringLiteral("00000000000102001")},
        {QStringLiteral("01"), null, 1, QStringLiteral("010001")},
        {QStringLiteral("01"), QStringLiteral(""), 1, QStringLiteral("010001")},
        {QStringLiteral("001"), QStringLiteral("0"), 1000, QStringLiteral("010000000000001000")},
        // Wider than its part: every digit stays, and a 16-digit unit code is exact.
        {QStringLiteral("123"), QStringLiteral("1234567890123456"), 7,
         QStringLiteral("1231234567890123456007")},
        // Not a digit string: written unchanged.
        {QStringLiteral("A1"), QStringLiteral("01-02"), 2, QStringLiteral("A101-02002")},
    };
    for (const Case& c : cases) {
        // Names the failing row by its expected number, since the rows share one assertion.
        SCOPED_TRACE(c.number.toStdString());
        EXPECT_EQ(evaluationNumber(c.region, c.unit, c.counter), c.number);
    }
}

namespace {

// Fixture with a title applicant builder and a reader for one stored number; the tests differ
// mainly in the sort keys they pass.
class NumberingTest : public test::SessionTest
{
protected:
    // A title applicant; Null stands for a missing value.
    void addTitle(const QString& id, const QVariant& region, const QVariant& unit,
                  const QVariant& qualification = {}, const QVariant& subject = {}, int order = 1)
    {
        // The number column starts as 'old', so a row the run skipped, or one restored after a
        // failure, can be told from a numbered one. Six values are bound; the rest are the same
        // for each applicant, which leaves the bound ones to decide the order.
        m_session.MainConnection.execute(
            QStringLiteral(
                "INSERT INTO A001A001 (A0100, C0101, B0110, C0143, A0164, OrderID, C0145, id, Status) "
                "VALUES (?, ?, ?, ?, ?, ?, 'old', 100, '1000000000')"),
            {id, region, unit, qualification, subject, order});
    }

    [[nodiscard]] QString numberOf(const QString& table, const QString& column, const QString& id)
    {
        // Table and column names cannot be bound as SQL parameters, so they are put into the text;
        // the applicant's id is bound.
        return m_session.MainConnection
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE A0100 = ?").arg(column, table), {id})
            .toString();
    }

    // The job is not handed this object, yet its messages are read back from it, so it has to
    // exist before the job starts.
    ScriptedUi m_ui;
};

} // namespace

TEST_P(NumberingTest, counter_runs_per_region_across_units)
{
    const QVariant null;
    // Inserted out of order: the numbering orders by region, unit, qualification, subject, order.
    addTitle(QStringLiteral("p5"), QStringLiteral("02"), QStringLiteral("0101"));
    addTitle(QStringLiteral("p3"), QStringLiteral("01"), QStringLiteral("0102"));
    addTitle(QStringLiteral("p2"), QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("2"));
    addTitle(QStringLiteral("p1"), QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("1"));
    addTitle(QStringLiteral("p0b"), QString(), QStringLiteral("0101"));
    addTitle(QStringLiteral("p0a"), null, null);

    // The expected order is p0a, p0b, p1, p2, p3, p5, nearly the reverse of the inserts. p1 and p2
    // share region and unit, so only the qualification separates them.
    EvaluationNumbering numbering(m_session.MainConnection, EvaluationNumbering::Kind::Title);
    std::vector<int> progress;
    // The run returns how many rows it numbered. The callback gets a running total over all
    // regions, 1 to 6, while the counter inside the numbers starts again at each region.
    EXPECT_EQ(numbering.run([&progress](int n) { progress.push_back(n); }), 6);
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // Missing and empty regions: one group, first; a missing unit gives the single "0".
    EXPECT_EQ(numberOf(QStringLiteral("A001A001"), QStringLiteral("C0145"), QStringLiteral("p0a")),
              QStringLiteral("000001"));
    EXPECT_EQ(numberOf(QStringLiteral("A001A001"), QStringLiteral("C0145"), QStringLiteral("p0b")),
              QStringLiteral("00000000000101002"));
    EXPECT_EQ(numberOf(QStringLiteral("A001A001"), QStringLiteral("C0145"), QStringLiteral("p1")),
              QStringLiteral("01000000000101001"));
    EXPECT_EQ(numberOf(QStringLiteral("A001A001"), QStringLiteral("C0145"), QStringLiteral("p2")),
              QStringLiteral("01000000000101002"));
    // The unit changes from 0101 to 0102 here, yet the counter goes on to 003, because only a new
    // region resets it.
    EXPECT_EQ(numberOf(QStringLiteral("A001A001"), QStringLiteral("C0145"), QStringLiteral("p3")),
              QStringLiteral("01000000000102003"));
    // First row of region 02, so the counter is back at 001.
    EXPECT_EQ(numberOf(QStringLiteral("A001A001"), QStringLiteral("C0145"), QStringLiteral("p5")),
              QStringLiteral("02000000000101001"));
}

TEST_P(NumberingTest, regions_of_one_value_are_one_group_and_no_number_repeats)
{
    const QVariant null;
    // "1" and "01" give the same prefix, so do a missing region and "0"; "9" comes before "10".
    addTitle(QStringLiteral("a"), QStringLiteral("01"), QStringLiteral("0101"));
    addTitle(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("0101"));
    addTitle(QStringLiteral("c"), QStringLiteral("01"), QStringLiteral("0102"));
    addTitle(QStringLiteral("d"), QStringLiteral("02"), QStringLiteral("0101"));
    addTitle(QStringLiteral("e"), null, QStringLiteral("0101"));
    addTitle(QStringLiteral("f"), QStringLiteral("0"), QStringLiteral("0101"));
    addTitle(QStringLiteral("g"), QStringLiteral("10"), QStringLiteral("0101"));
    addTitle(QStringLiteral("h"), QStringLiteral("9"), QStringLiteral("0101"));
    EvaluationNumbering(m_session.MainConnection, EvaluationNumbering::Kind::Title).run();

    // These numbers all have seventeen digits, so sorting them as text gives the same order as
    // sorting by value.
    const std::vector<QVariantList> rows = test::allRows(
        m_session.MainConnection, QStringLiteral("SELECT A0100, C0145 FROM A001A001 ORDER BY C0145, A0100"));
    QStringList order;
    QSet<QString> numbers;
    for (const QVariantList& row : rows) {
        // The last three digits are the counter, so applicant c with 01000000000102003 becomes
        // "c:003".
        order << row[0].toString() + QLatin1Char(':') + row[1].toString().right(3);
        numbers.insert(row[1].toString());
    }
    // The set drops duplicates, so its size equals the row count only if no two applicants got the
    // same number. Counting "1" and "01" as separate regions would give a and b both
    // 01000000000101001.
    EXPECT_EQ(numbers.size(), qsizetype(rows.size()));
    // Within a region by unit, then by the key after it (here the applicant's id).
    EXPECT_EQ(order, (QStringList{QStringLiteral("e:001"), QStringLiteral("f:002"), QStringLiteral("a:001"),
                                  QStringLiteral("b:002"), QStringLiteral("c:003"), QStringLiteral("d:001"),
                                  QStringLiteral("h:001"), QStringLiteral("g:001")}));
}

// Applicants of one unit whose qualification and subject orders disagree: the qualification decides.
TEST_P(NumberingTest, qualification_orders_before_subject_and_subject_before_order)
{
    const QString region = QStringLiteral("01");
    const QString unit = QStringLiteral("0101");
    // Each applicant would land elsewhere if a key had the wrong rank: x has the lowest subject
    // but the higher qualification, and z comes before y by subject although its order value is 2
    // against 1.
    addTitle(QStringLiteral("x"), region, unit, QStringLiteral("2"), QStringLiteral("0601"), 1);
    addTitle(QStringLiteral("y"), region, unit, QStringLiteral("1"), QStringLiteral("0602"), 1);
    addTitle(QStringLiteral("z"), region, unit, QStringLiteral("1"), QStringLiteral("0601"), 2);
    EvaluationNumbering(m_session.MainConnection, EvaluationNumbering::Kind::Title).run();
    for (const auto& [id, counter] : {std::pair{"z", "001"}, std::pair{"y", "002"}, std::pair{"x", "003"}})
        EXPECT_EQ(numberOf(QStringLiteral("A001A001"), QStringLiteral("C0145"), QString::fromLatin1(id)),
                  QStringLiteral("01000000000101") + QString::fromLatin1(counter))
            << id;
}

TEST_P(NumberingTest, equal_rows_keep_their_numbers_from_run_to_run)
{
    // The three rows agree in all sort keys and go in as c, a, b, so only a tie-break on the id
    // can put a first and c third.
    for (const char* id : {"c", "a", "b"})
        addTitle(QString::fromLatin1(id), QStringLiteral("01"), QStringLiteral("0101"));
    EvaluationNumbering numbering(m_session.MainConnection, EvaluationNumbering::Kind::Title);
    numbering.run();
    // The first pass checks the run above, the second pass the repeat made at the end of the
    // first. The same object is reused, so its counter must begin afresh with each run.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(numberOf(QStringLiteral("A001A001"), QStringLiteral("C0145"), QStringLiteral("a")),
                  QStringLiteral("01000000000101001"));
        EXPECT_EQ(numberOf(QStringLiteral("A001A001"), QStringLiteral("C0145"), QStringLiteral("c")),
                  QStringLiteral("01000000000101003"));
        numbering.run();
    }
}

TEST_P(NumberingTest, merit_numbers_in_c0144_by_subject_then_series)
{
    db::Connection& c = m_session.MainConnection;
    // Region and unit are fixed to '01', which leaves subject and series as the only keys that
    // differ.
    const auto add = [&c](const char* id, const char* subject, const char* series) {
        c.execute(QStringLiteral("INSERT INTO A001A002 (A0100, C0101, B0110, A0164, C0135, OrderID) "
                                 "VALUES (?, '01', '01', ?, ?, 1)"),
                  {QString::fromLatin1(id), QString::fromLatin1(subject), QString::fromLatin1(series)});
    };
    add("m3", "0602", "1");
    // m3 has the lower series but the higher subject, so ordering by series first would put it
    // ahead of m2.
    add("m2", "0601", "2");
    add("m1", "0601", "1");
    EvaluationNumbering(c, EvaluationNumbering::Kind::Merit).run();
    EXPECT_EQ(numberOf(QStringLiteral("A001A002"), QStringLiteral("C0144"), QStringLiteral("m1")),
              QStringLiteral("01000000000001001"));
    EXPECT_EQ(numberOf(QStringLiteral("A001A002"), QStringLiteral("C0144"), QStringLiteral("m2")),
              QStringLiteral("01000000000001002"));
    EXPECT_EQ(numberOf(QStringLiteral("A001A002"), QStringLiteral("C0144"), QStringLiteral("m3")),
              QStringLiteral("01000000000001003"));
}

// A run is all or nothing: an exception from the progress callback reaches the caller, and the
// numbers already written are rolled back.
TEST_P(NumberingTest, failure_midway_leaves_every_number_as_it_was)
{
    for (int i = 0; i < 5; ++i)
        addTitle(QStringLiteral("p%1").arg(i), QStringLiteral("01"), QStringLiteral("0101"), {}, {}, i);
    EvaluationNumbering numbering(m_session.MainConnection, EvaluationNumbering::Kind::Title);
    EXPECT_THROW(numbering.run([](int written) {
        // Stopping at 3 of 5 leaves some rows numbered and some not, so a run without a rollback
        // would show up in the check below.
        if (written == 3)
            throw std::runtime_error("stopped");
    }),
                 std::runtime_error);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(numberOf(QStringLiteral("A001A001"), QStringLiteral("C0145"), QStringLiteral("p%1").arg(i)),
                  QStringLiteral("old"));
    // The transaction must be closed as well; one left open would take in later statements on this
    // shared connection.
    EXPECT_FALSE(m_session.MainConnection.inTransaction());
}

TEST_P(NumberingTest, job_messages_and_progress)
{
    // The merit table is empty here, so the job has nobody to number and must say so.
    createEvaluationNumbers(m_session, EvaluationNumbering::Kind::Merit, nullptr);
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("没有人员数据！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("提示"));
    EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Information);
    // topLevelWidgets also lists hidden windows, so the progress window must be gone or never
    // made; hiding it would not be enough.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.cbegin(), windows.cend(),
                             [](QWidget* w) { return w->objectName() == QLatin1String("Frm_Process"); }));

    addTitle(QStringLiteral("p1"), QStringLiteral("01"), QStringLiteral("0101"));
    // With one applicant present the same job reports completion, and the stored number shows that
    // the run really took place.
    createEvaluationNumbers(m_session, EvaluationNumbering::Kind::Title, nullptr);
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("评号生成完毕！"));
    EXPECT_EQ(numberOf(QStringLiteral("A001A001"), QStringLiteral("C0145"), QStringLiteral("p1")),
              QStringLiteral("01000000000101001"));
}

// TEST_P bodies run only for a suite that is instantiated, which happens here.
ZCPS_ON_BOTH_ENGINES(NumberingTest);
