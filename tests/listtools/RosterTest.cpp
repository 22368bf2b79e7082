/*
 * Checks the roster feature from its SQL up to its window. The fixture seeds units, applicants and
 * judges under short A0100 marks such as T1, M1 and J1, so that a list of marks shows both who is
 * picked and in what order. The query tests run the statements of RosterQuery and compare those
 * marks. The filling tests write a template file, let RosterFiller prepare a workbook from it and
 * then hand over the persons statement; each fill needs a fresh preparation, because filling
 * consumes the template row. The window tests drive Frm_Hmc against a ScriptedUi, whose file
 * answers are set before the command that asks for them.
 */
#include "listtools/Frm_Hmc.h"
#include "listtools/RosterFiller.h"
#include "listtools/RosterQuery.h"
#include "LockedBoxKeysCheck.h"
#include "report/ReportSheet.h"
#include "report/ReportWorkbook.h"
#include "report/SheetPainter.h"
#include "report/SheetTemplateFile.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace zcps;
using namespace zcps::listtools;

namespace {

TEST(RosterQuery, chains_merit_subjects_as_the_window_text_does)
{
    // The colon starts a further subject code: the text before it stays as it is, its trailing
    // blank included, and "05" becomes another comparison joined with "or". Text without a colon,
    // as in the second case, comes back unchanged.
    EXPECT_EQ(RosterQuery::checkCurZY(QStringLiteral(" A0164='01' :05")),
              QStringLiteral(" A0164='01'  or  A0164 ='05'"));
    EXPECT_EQ(RosterQuery::checkCurZY(QStringLiteral("0101")), QStringLiteral("0101"));
}

class RosterTest : public test::SessionTest
{
protected:
    void SetUp() override
    {
        test::SessionTest::SetUp();
        // A skip raised in the base SetUp only ends that function, so without this return the
        // seeding would still run for a skipped test.
        if (IsSkipped())
            return;
        auto& c = m_db->connection();
        for (const char* table : {"sr_PS_Department", "sr_Py_Department"}) {
            // Code "0101" lies below "01", while "02" stands apart, which gives the scope tests a
            // subtree and an outsider. The blanks around the contact of "0101" are deliberate
            // input: the filled roster is expected to show the name without them.
            const std::tuple<const char*, const char*, const char*> units[] = {
                {"01", "教育局", "王建国"}, {"0101", "第一中学", " 李卫华 "}, {"02", "第二中学", "赵强"}};
            for (const auto& [code, name, contact] : units) {
                test::insertRow(c, QString::fromLatin1(table),
                                {{"CodeID", QStringLiteral("UN")},
                                 {"Code", QString::fromLatin1(code)},
                                 {"Description", QString::fromUtf8(name)},
                                 {"LinkMan", QString::fromUtf8(contact)},
                                 {"LinkTelephone", QStringLiteral("0536-1")}});
            }
        }
        int id = 0;
        // Adds the columns that the person and detail rows share to those given by the caller. The
        // counter runs on across all tables, and since a braced list is evaluated from left to
        // right, OrderID gets the same new number as id.
        const auto person = [&](const char* table, const char* a0100, const char* unit,
                                std::vector<std::pair<const char*, QVariant>> more) {
            more.insert(more.end(), {{"B0110", QString::fromLatin1(unit)},
                                     {"A0100", QString::fromLatin1(a0100)},
                                     {"id", ++id},
                                     {"OrderID", id},
                                     {"Status", QStringLiteral("1000000000")}});
            test::insertRow(c, QString::fromLatin1(table), more);
        };
        person("A001A001", "T1", "0101",
               {{"A0101", QStringLiteral("甲")},
                {"A0164", QStringLiteral("0201")},
                {"C0145", QStringLiteral("2")}});
        // T2 is inserted after T1 but has the lower C0145, so the expected order T2, T1 cannot
        // come from the order of insertion.
        person("A001A001", "T2", "0101",
               {{"A0101", QStringLiteral("乙")},
                {"A0164", QStringLiteral("0201")},
                {"C0145", QStringLiteral("1")}});
        person("A001A001", "T3", "02", {{"A0101", QStringLiteral("丙")}, {"A0164", QStringLiteral("0202")}});
        person("A001A002", "M1", "0101",
               {{"A0101", QStringLiteral("丁")},
                {"A0107", QStringLiteral("2")},
                {"A0111", QStringLiteral("1980-06-25")},
                {"A0164", QStringLiteral("0201")}});
        // M2 supplies the gaps for the fill test: no name, a sex code that is neither 1 nor 2, and
        // no A006A002 rows. It also sits directly in unit "01", not in a unit below it.
        person("A001A002", "M2", "01",
               {{"A0101", QString()},
                {"A0107", QStringLiteral("9")},
                {"A0111", QStringLiteral("1975-01-02")},
                {"A0164", QStringLiteral("0202")}});
        person("A006A002", "M1", "0101",
               {{"C0601", QStringLiteral("2019-04-12")}, {"C0602", QStringLiteral("公开课")}});
        person("A006A002", "M1", "0101",
               {{"C0601", QStringLiteral("2020-05-01")}, {"C0602", QStringLiteral("评优课")}});
        for (const char* judge : {"J1", "J2", "J3"})
            person("A001A003", judge, "0101", {{"A0101", QString::fromLatin1(judge)}});
        person("A001A003", "J4", "02", {{"A0101", QStringLiteral("J4")}});
        // J2 gets two judging rows, J3 gets one and J1 none. The updates below set the Status of
        // J2's 2024 row to NULL and that of J3's only row to zeros. As J2 is expected twice and J3
        // not at all for the unit, a NULL Status has to count as current.
        person("A011A003", "J2", "0101", {{"C1101", QStringLiteral("2023")}});
        person("A011A003", "J2", "0101", {{"C1101", QStringLiteral("2024")}});
        c.execute(QStringLiteral("update A011A003 set Status=NULL where C1101='2024'"));
        person("A011A003", "J3", "0101", {{"C1101", QStringLiteral("2019")}});
        c.execute(QStringLiteral("update A011A003 set Status='0000000000' where A0100='J3'"));
    }

    // Runs the statement with its bound values and keeps the A0100 of each row in result order.
    // Repeated persons are kept, so a join that multiplies rows shows up as a repeated mark.
    QStringList ids(const db::BoundQuery& q)
    {
        QStringList found;
        QSqlQuery rows = m_db->connection().query(q.sql, q.values);
        while (rows.next())
            found << rows.record().value(QStringLiteral("A0100")).toString();
        return found;
    }
    // Sets up the two kinds of scope used here: bound 1 goes by the unit code, bound 2 by a
    // finished statement with its values.
    static RosterQuery query(int bound, const char* type, const char* unit = "", db::BoundQuery sql = {})
    {
        RosterQuery q;
        q.pBound = bound;
        q.TypeID = QString::fromLatin1(type);
        q.DwNo = QString::fromLatin1(unit);
        q.pSql = std::move(sql);
        return q;
    }
};

TEST_P(RosterTest, lists_persons_by_scope_and_type_in_their_order)
{
    // T1 and T2 belong to "0101" and are found through the parent code "01"; T3 in "02" is not.
    EXPECT_EQ(ids(query(1, "A001", "01").persons()), (QStringList{"T2", "T1"}));
    // The seeded codes all begin with 0, so a code used as a pattern would list T1, T2 and T3
    // instead of nobody.
    EXPECT_EQ(ids(query(1, "A001", "0%").persons()), QStringList{}); // the unit code is no pattern
    EXPECT_EQ(ids(query(2, "A001", "",
                        {QStringLiteral("select A0100 from A001A001 where A0101=?"), {QStringLiteral("丙")}})
                      .persons()),
              (QStringList{"T3"}));
    // Merit: the default order when no clause is loaded (subject spell descending).
    EXPECT_EQ(ids(query(1, "A002", "01").persons()), (QStringList{"M1", "M2"}));
    // Judges of a unit: once without judging rows, once per current row, not with older rows only.
    EXPECT_EQ(ids(query(1, "A003", "01").persons()), (QStringList{"J1", "J2", "J2"}));
    // With a statement of its own, the query lists J3 although its only judging row is an older
    // one, and J4 although it belongs to another unit. The rule about judging rows shown above
    // applies to the unit scope.
    EXPECT_EQ(ids(query(2, "A003", "",
                        {QStringLiteral("select A0100 from A001A003 where A0100 in ('J3','J4')"), {}})
                      .persons()),
              (QStringList{"J3", "J4"}));
    // The title generate button needs both codes; a unit's persons only.
    m_db->connection().execute(QStringLiteral("update A001A001 set C0143='0102'"));
    // The update above gives every title applicant the same C0143, so in these two checks only the
    // subject code and the unit decide.
    EXPECT_EQ(ids(query(1, "A001", "0101").titleFiltered(QStringLiteral("0201"), QStringLiteral("0102"))),
              (QStringList{"T2", "T1"}));
    // T3 does carry subject 0202 and C0143 0102, so its unit "02" is what keeps it out of this
    // result.
    EXPECT_EQ(ids(query(1, "A001", "0101").titleFiltered(QStringLiteral("0202"), QStringLiteral("0102"))),
              QStringList{});
    // The generate buttons filter within the query result.
    EXPECT_EQ(ids(query(2, "A002", "", {QStringLiteral("select A0100 from A001A002 where A0100='M1'"), {}})
                      .meritFiltered({QStringLiteral("0201"), QStringLiteral("0202")}, {})),
              (QStringList{"M1"}));
    // An empty second list does not narrow the result. In the check above, M2 matches 0202 but
    // stays out because the inner statement yields M1 alone; here the unit scope lets it in.
    EXPECT_EQ(ids(query(1, "A002", "01").meritFiltered({QStringLiteral("0202")}, {})), (QStringList{"M2"}));
}

// A template: the title, a unit and a date placeholder, and a template row.
QString writeTemplate(const QString& folder)
{
    report::ReportSheet sheet(QStringLiteral("t"), 8, 3);
    const QStringList row3{QStringLiteral("Number"),  QStringLiteral("B0110"),
                           QStringLiteral("A006"),    QStringLiteral("A0101+A0111"),
                           QStringLiteral("linkman"), QStringLiteral("A0107"),
                           QStringLiteral("XNOPE"),   QString()};
    sheet.cell(1, 1)->annotation = QStringLiteral("[表头参数]");
    sheet.cell(1, 2)->annotation = QStringLiteral("[单位名称]");
    sheet.cell(2, 2)->annotation = QStringLiteral("[填报时间]");
    sheet.cell(2, 2)->text = QStringLiteral("日期");
    for (int c = 1; c <= 8; ++c) {
        sheet.cell(c, 3)->annotation = row3.at(c - 1);
        sheet.cell(c, 3)->text = QStringLiteral("模板");
    }
    report::ReportWorkbook book;
    book.setSheets({sheet});
    const QString path = QDir(folder).filePath(QStringLiteral("r.sheet.json"));
    report::SheetTemplateFile::write(book, path);
    return path;
}

TEST_P(RosterTest, fills_placeholders_lists_and_joined_fields_once_per_person)
{
    QTemporaryDir dir;
    const QString path = writeTemplate(dir.path());
    report::ReportWorkbook book;
    RosterFiller filler(m_db->connection(), book);
    // Loading the template also renames its sheet, which was written as "t".
    ASSERT_EQ(filler.PrepareRosterSheet(path), 1);
    EXPECT_EQ(book.sheetName(0), QStringLiteral("花名册"));
    RosterHeader header{1, QStringLiteral("第一中学"), {}, QDate(2026, 3, 4)};
    // The fill returns the field names it could not resolve. XNOPE is reported once although two
    // persons were written, and its cells keep the template's text.
    const QStringList missing = filler.FillRoster(query(1, "A002", "01").persons(), header);
    EXPECT_EQ(missing, QStringList{QStringLiteral("XNOPE")});
    // The count is one above the last used row: two header rows and two persons end at row 4 and
    // give 5. The empty result below gives 3 in the same way.
    ASSERT_EQ(book.rowCount(0), 5); // header rows, then M1 and M2
    EXPECT_EQ(book.text(1, 1, 0), QStringLiteral("Velmora市推荐人选一览表"));
    EXPECT_EQ(book.text(1, 2, 0), QStringLiteral("第一中学"));
    EXPECT_EQ(book.text(2, 2, 0), QStringLiteral("2026年03月04日"));
    // M2 shows what gaps do: without a name the birth date stands alone with no leading line
    // break, the sex code 9 gives an empty text, and missing detail rows give an empty cell.
    const QStringList m2{"2", "教育局", "", "1975-01-02", "王建国", "", "模板", "模板"};
    // M1 has two detail rows but takes one line of the roster. They are joined in a single cell,
    // each ending with two blanks and a line break, the last one too.
    const QStringList m1{"1",
                         "第一中学",
                         "2019-04-12 公开课  \r\n2020-05-01 评优课  \r\n",
                         "丁\r\n1980-06-25",
                         "李卫华",
                         "女",
                         "模板",
                         "模板"};
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(book.text(c, 3, 0), m1.at(c - 1)) << c;
        EXPECT_EQ(book.text(c, 4, 0), m2.at(c - 1)) << c;
    }
    EXPECT_EQ(book.sheet(0)->cell(4, 3)->style.alignment, 9);

    // A query result keeps the placeholders; an empty result only drops the template row.
    ASSERT_EQ(filler.PrepareRosterSheet(path), 1);
    header.pBound = 2;
    // No person is written here, so the returned list is empty even though the template still
    // contains XNOPE. The bound also chooses the title: 2 gives the wording for query results,
    // while the date cell keeps its own text.
    EXPECT_TRUE(
        filler.FillRoster({QStringLiteral("select * from A001A002 where 1=0"), {}}, header).isEmpty());
    EXPECT_EQ(book.rowCount(0), 3);
    EXPECT_EQ(book.text(1, 1, 0), QStringLiteral("Velmora市  参评人员一览表"));
    EXPECT_EQ(book.text(2, 2, 0), QStringLiteral("日期"));
}

TEST_P(RosterTest, grown_rows_fit_long_texts_whole_as_the_sheet_paints_them)
{
    auto& c = m_db->connection();
    // Together with the two seeded rows this puts six entries into M1's joined cell. The ids start
    // at 301 to stay clear of the numbers the fixture gave out.
    for (int i = 1; i <= 4; ++i) {
        test::insertRow(c, QStringLiteral("A006A002"),
                        {{"B0110", QStringLiteral("0101")},
                         {"A0100", QStringLiteral("M1")},
                         {"id", 300 + i},
                         {"OrderID", i},
                         {"Status", QStringLiteral("1000000000")},
                         {"C0601", QStringLiteral("2021-05-0%1").arg(i)},
                         {"C0602", QStringLiteral("市级优质课一等奖观摩课")}});
    }
    // A contact's numbers with nowhere to break between words.
    c.execute(
        QStringLiteral("update sr_Py_Department set LinkMan='053612345678138123456789' where Code='0101'"));
    QTemporaryDir dir;
    report::ReportWorkbook book;
    RosterFiller filler(c, book);
    ASSERT_EQ(filler.PrepareRosterSheet(writeTemplate(dir.path())), 1);
    // The columns are narrowed before the fill, because the row heights are settled during it and
    // have to allow for the wrapping at this width.
    for (const int narrow : {3, 5})
        book.sheet(0)->setColumnWidth(narrow, 60);
    filler.FillRoster(query(1, "A002", "01").persons(), RosterHeader{1, {}, {}, QDate(2026, 3, 4)});

    const report::ReportSheet& sheet = *book.sheet(0);
    // The painter measures in screen pixels while the sheet keeps its sizes in points, 72 to the
    // inch. At 96 dots per inch the factor is 1.33, so a width of 60 becomes 80 pixels, and the
    // measured height is divided by the same factor before it is compared.
    const double scale = QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72.0;
    const report::SheetPainter painter(sheet, scale);
    ASSERT_EQ(book.text(5, 3, 0), QStringLiteral("053612345678138123456789"));
    // Makes sure the unbroken number really needs extra height in the narrow column. Otherwise the
    // loop below could pass with rows that never grew.
    EXPECT_GT(painter.textHeight(*sheet.cell(5, 3), sheet.columnWidth(5) * scale) / scale, 20.0);
    for (int row = 3; row <= 4; ++row) {
        for (int col = 1; col < sheet.columnCount(); ++col) {
            const double needed = painter.textHeight(*sheet.cell(col, row), sheet.columnWidth(col) * scale);
            EXPECT_LE(needed / scale, sheet.rowHeight(row)) << "column " << col << ", row " << row;
        }
    }
}

TEST_P(RosterTest, the_window_refuses_an_empty_query_and_reports_each_export)
{
    QTemporaryDir dir;
    // Stands ahead of the window so that it is in place for the message that show() already
    // raises.
    test::ScriptedUi ui;
    Frm_Hmc roster(m_session);
    roster.pBound = 2;
    roster.TypeID = QStringLiteral("A002");
    roster.CellFileName = writeTemplate(dir.path());
    roster.show();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("缺少查询条件！")});
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("根据查询结果生成花名册"));
    ui.clearCalls();

    // An empty answer stands for a cancelled file dialog: the export ends without any message.
    ui.expectFile(std::nullopt);
    roster.runCommand(QStringLiteral("Output"));
    EXPECT_TRUE(ui.messageTexts().isEmpty());

    const QString file = QDir(dir.path()).filePath(QStringLiteral("花名册.xlsx"));
    ui.expectFile(file);
    roster.runCommand(QStringLiteral("Output"));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("导出完毕！")});
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(ui.callsOf(test::ScriptedUi::Call::Kind::File).back().file.filter,
              QStringLiteral("Excel文件(*.xlsx)|*.xlsx"));
    ui.clearCalls();

    // A read-only file is kept as it is.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Reads the file anew on each call, so the bytes from before and after the refused export can
    // be compared.
    const auto contents = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray written = contents();
    ui.expectFile(file);
    roster.runCommand(QStringLiteral("Output"));
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(
        ui.messageTexts().front().endsWith(QStringLiteral("所选文件是只读文件，不能覆盖，请另选文件名！")))
        << ui.messageTexts().front().toStdString();
    EXPECT_EQ(contents(), written);
    EXPECT_FALSE(QFileInfo(file).permissions() & QFile::WriteOwner);
    ui.clearCalls();

    // The folder does not exist, so writing fails. The wording of the error is left open; what
    // counts is a single message that is not the one for success.
    ui.expectFile(QDir(dir.path()).filePath(QStringLiteral("no/such/folder/花名册.xlsx")));
    roster.runCommand(QStringLiteral("Output"));
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_NE(ui.messageTexts().front(), QStringLiteral("导出完毕！"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("提示"));
}

TEST_P(RosterTest, filter_boxes_discard_typing_but_let_tab_and_esc_through)
{
    QTemporaryDir dir;
    test::ScriptedUi ui;
    Frm_Hmc roster(m_session);
    roster.pBound = 2; // no statement: the roster stays empty
    roster.TypeID = QStringLiteral("A002");
    roster.CellFileName = writeTemplate(dir.path());
    roster.show();
    // The text is set from code, which does not pass through key events, so the box has content
    // before the keys are tried on it.
    roster.Text2->setText(QStringLiteral("数学"));
    test::expectLockedBoxKeys(roster, roster.Text2);
}

// Tests written with TEST_P run only once their suite is instantiated; a new case above needs no
// further registration.
ZCPS_ON_BOTH_ENGINES(RosterTest);

} // namespace
