/*
 * Builds ballot sheets from a template and database rows and compares the texts of the data rows.
 * A template has to be on disk before a build: its annotations name the field of each column, and
 * the builder repeats its data row for each person found. The sheet lands in m_book, which the
 * tests read from row 5 on. Unit and subject codes turn into their descriptions, and the flag at
 * the end of a build call decides whether stored vote counts are shown or the empty boxes stay.
 * Problems such as a missing template or an unknown field surface as ScriptedUi messages.
 */
#include "BallotFixture.h"
#include "ScriptedUi.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

using namespace zcps;
using namespace zcps::test;
using meeting::BallotSheetBuilder;
using meeting::BallotSide;

namespace {

// The merit headings start with the current year, so the expected texts are derived from the clock
// as well.
const QString kYear = QString::number(QDate::currentDate().year());

class BallotSheetBuilderTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The same unit code stands in two tables, one read by the title side and one by the merit
        // side. The merit name contains a line break, to check that it comes out on one line.
        insertRow(c(), QStringLiteral("sr_PS_Department"),
                  {{"CodeID", "UN"}, {"Code", "0101"}, {"Description", "第一中学"}, {"PPtr", "UN"}});
        insertRow(c(), QStringLiteral("sr_Py_Department"),
                  {{"CodeID", "UN"}, {"Code", "0101"}, {"Description", "第一\r\n中学"}, {"PPtr", "UN"}});
    }

    db::Connection& c() { return m_session.MainConnection; }

    // Stores one title candidate. The counts and the birth date are variants, so a case can pass a
    // number, a text or NULL and see how each is shown.
    void title(int id, const char* unit, const char* name, const char* subject, const char* number,
               const char* qualification, QVariant agree, QVariant disagree, QVariant abstain,
               QVariant born = {})
    {
        insertRow(c(), QStringLiteral("A001A001"),
                  {{"A0100", QStringLiteral("T%1").arg(id)},
                   {"id", id},
                   {"B0110", unit},
                   {"A0101", name},
                   {"A0107", "9"},
                   {"A0164", subject},
                   {"C0145", number},
                   {"C0143", qualification},
                   {"A0111", born},
                   {"C0105", agree},
                   {"C0106", disagree},
                   {"C0107", abstain}});
    }

    // Shared by all builders of a test; every build has to replace what the one before left here.
    report::ReportWorkbook m_book;
};

// The last three columns keep their box in every case: X9999 is unknown to the dictionary, the
// stored 9 of A0107 is not shown, and the last column names no field.
const QStringList kTitleFields{"B0110", "A0101", "A0164", "C0145", "A0111", "C0105",
                               "C0106", "C0107", "X9999", "A0107", ""};

TEST_P(BallotSheetBuilderTest, DataAndVotingSheetsFillCellsByTheirRules)
{
    writeBallotTemplate(BallotSide::title(), kTitleFields);
    // The blanks around this name must be gone in the sheet. Its counts 12, 0 and NULL appear as
    // "12", "" and "", so a zero is left blank just like a missing value.
    title(1, "0101", " 张三 ", "0201", "002", "0101", "12", "0", QVariant(), QDate(1979, 5, 16));
    // The unit 0999 has no description: the person stays in the list, with an empty unit cell.
    title(2, "0999", "李四", "0101", "001", "0101", "9", "2", "1");
    // Neither this person nor the next may appear: one has another qualification, the other a
    // subject code without a description.
    title(3, "0101", "其他资格", "0201", "003", "0102", "1", "1", "1");
    title(4, "0101", "无学科", "9999", "004", "0101", "1", "1", "1");

    struct Case
    {
        bool counts;
        std::vector<QStringList> rows;
    };
    const Case cases[] = {
        {true,
         {{"", "李四", "特殊教育", "001", "", "9", "2", "1", "□", "□", "□"},
          {"第一中学", "张三", "文化基础课", "002", "1979-05-16", "12", "", "", "□", "□", "□"}}},
        {false,
         {{"", "李四", "特殊教育", "001", "", "□", "□", "□", "□", "□", "□"},
          {"第一中学", "张三", "文化基础课", "002", "1979-05-16", "□", "□", "□", "□", "□", "□"}}},
    };
    // The second pass builds into the book the first one filled, and the same data must now show
    // boxes in place of the counts.
    for (const Case& k : cases) {
        ScriptedUi ui;
        BallotSheetBuilder builder(m_session, BallotSide::title(), m_book);
        builder.BuildBallotSheet(QStringLiteral("0101"), QStringLiteral("中学高级教师"), {}, k.counts);
        EXPECT_EQ(sheetRows(m_book), k.rows) << k.counts;
        EXPECT_EQ(m_book.text(1, 1, 0), QStringLiteral("呈报  中学高级教师  职务任职资格评审表决票"));
        EXPECT_EQ(m_book.text(2, 2, 0), QStringLiteral("全部学科"));
        EXPECT_EQ(m_book.sheetName(0), QStringLiteral("花名册"));
        // A field the dictionary lacks is reported once per build, not per row.
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("在数据库中不存在指标【X9999】")});
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("花名册"));
    }
}

TEST_P(BallotSheetBuilderTest, SubjectsNarrowTheListAndNameTheSubjectCell)
{
    writeBallotTemplate(BallotSide::title(), {"A0101", "C0145"});
    title(1, "0101", "甲", "0201", "1", "0101", {}, {}, {});
    title(2, "0101", "乙", "0101", "2", "0101", {}, {}, {});
    title(3, "0101", "丙", "0202", "3", "0101", {}, {}, {});
    ScriptedUi ui;
    BallotSheetBuilder builder(m_session, BallotSide::title(), m_book);

    // With one subject picked, its name fills the subject cell without a leading blank.
    builder.BuildBallotSheet(QStringLiteral("0101"), QStringLiteral("x"), QStringLiteral("0201"), false);
    EXPECT_EQ(m_book.text(2, 2, 0), QStringLiteral("文化基础课"));
    EXPECT_EQ(sheetRows(m_book), (std::vector<QStringList>{{"甲", "1"}}));

    // Several codes are joined by colons, and the cell lists their names in picked order, each
    // after a blank. The rows follow the subject code first and the number second, so number 2 of
    // subject 0101 comes before number 1 of subject 0201.
    builder.BuildBallotSheet(QStringLiteral("0101"), QStringLiteral("x"), QStringLiteral("0201:0101"), false);
    EXPECT_EQ(m_book.text(2, 2, 0), QStringLiteral(" 文化基础课 特殊教育"));
    // A rebuild starts from the template again: no row of the earlier sheet remains.
    EXPECT_EQ(sheetRows(m_book), (std::vector<QStringList>{{"乙", "2"}, {"甲", "1"}}));

    // A quote in a picked code is only a value.
    builder.BuildBallotSheet(QStringLiteral("0101' or '1'='1"), QStringLiteral("x"), {}, false);
    // Had the quote changed the condition, all three people would be listed. With nobody found,
    // the single template row stays, boxes included.
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("没有满足条件的人员！"));
    EXPECT_TRUE(sheetRows(m_book).size() == 1 && sheetRows(m_book)[0] == QStringList({"□", "□"}));

    // Numbers order without regard to letter case, as the engines compare texts.
    title(4, "0101", "丁", "0201", "B2", "0102", {}, {}, {});
    title(5, "0101", "戊", "0201", "a1", "0102", {}, {}, {});
    // By character code B (66) would come before a (97), so this order holds only if case is
    // ignored. Qualification 0102 keeps the three earlier people out.
    builder.BuildBallotSheet(QStringLiteral("0102"), QStringLiteral("x"), {}, false);
    EXPECT_EQ(sheetRows(m_book), (std::vector<QStringList>{{"戊", "a1"}, {"丁", "B2"}}));
}

TEST_P(BallotSheetBuilderTest, RevoteSheetListsOnlyDisagreeOrAbstainCounts)
{
    writeBallotTemplate(BallotSide::title(), {"A0101", "C0106", "C0107"});
    // The first three people have nothing above zero in the two counts that matter: NULL, an empty
    // or blank text and "0" all mean no such vote. The first count does not matter, so its 5 does
    // not bring them in.
    title(1, "0101", "空", "0201", "1", "0101", "5", QVariant(), QVariant());
    title(2, "0101", "空文本", "0201", "2", "0101", "5", "", " ");
    title(3, "0101", "零", "0201", "3", "0101", "5", "0", "0");
    title(4, "0101", "不同意", "0201", "4", "0101", "3", "2", QVariant());
    // One of the two counts is enough. The 0 beside it is shown as blank, as in the normal sheet.
    title(5, "0101", "弃权", "0201", "5", "0101", "4", "0", "1");
    ScriptedUi ui;
    BallotSheetBuilder builder(m_session, BallotSide::title(), m_book);
    builder.BuildRevoteSheet(QStringLiteral("0101"), QStringLiteral("x"), {}, true);
    EXPECT_EQ(sheetRows(m_book), (std::vector<QStringList>{{"不同意", "2", ""}, {"弃权", "", "1"}}));
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

TEST_P(BallotSheetBuilderTest, MissingTemplateEndsTheBuild)
{
    // A matching person exists, so the missing template alone is what ends the build.
    title(1, "0101", "甲", "0201", "1", "0101", {}, {}, {});
    ScriptedUi ui;
    BallotSheetBuilder builder(m_session, BallotSide::title(), m_book);
    builder.BuildBallotSheet(QStringLiteral("0101"), QStringLiteral("x"), {}, false);
    // Exactly one message: the build stops there and does not go on to complain about the sheet it
    // could not load.
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("缺少“花名册”模板文件！")});
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("生成花名册"));

    QDir().mkpath(QFileInfo(builder.templatePath()).absolutePath());
    // The file now exists but is no workbook, which gives a different message and false as the
    // result.
    writeFile(builder.templatePath(), "not a sheet");
    ui.clearCalls();
    EXPECT_FALSE(builder.ResetBallotSheet());
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("文件格式错误！")});
}

TEST_P(BallotSheetBuilderTest, MeritSheetNamesTheHonourAndKeepsUnitsOnOneLine)
{
    writeBallotTemplate(BallotSide::merit(), {"A0101", "B0110", "A1304", "A1305", "A1306"});
    // Person data and honour titles are in two tables joined by A0100. The third person has title
    // 02 and must not appear for 01; the first has a zero and the second a 2 in A1305, which
    // separates the normal sheet from the revote sheet below.
    for (int i = 1; i <= 3; ++i) {
        const QString id = QStringLiteral("M%1").arg(i);
        insertRow(c(), QStringLiteral("A001A002"),
                  {{"A0100", id},
                   {"id", i},
                   {"B0110", "0101"},
                   {"A0101", QStringLiteral("人%1").arg(i)},
                   {"A0164", "0201"},
                   {"C0144", QString::number(i)}});
        insertRow(c(), QStringLiteral("A013A002"),
                  {{"A0100", id},
                   {"id", i},
                   {"A1301", i == 3 ? "02" : "01"},
                   {"A1304", "7"},
                   {"A1305", i == 1 ? "0" : "2"},
                   {"A1306", QVariant()}});
    }
    ScriptedUi ui;
    // A blank clause asks for no particular order, which is why the rows are sorted before they
    // are compared.
    m_session.MeritOrderClause = QStringLiteral(" ");
    BallotSheetBuilder builder(m_session, BallotSide::merit(), m_book);
    // The title name is passed empty: the headings take it from the code 01.
    builder.BuildBallotSheet(QStringLiteral("01"), {}, {}, true);
    EXPECT_EQ(m_book.text(1, 1, 0), kYear + QStringLiteral("年度 Velmora市“特级教师”投票表"));
    EXPECT_EQ(m_book.text(2, 2, 0), QStringLiteral("特级教师"));
    auto rows = sheetRows(m_book);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<QStringList>{{"人1", "第一中学", "7", "", ""},
                                              {"人2", "第一中学", "7", "2", ""}}));

    // Just the second person has a count above zero in A1305 or A1306, so one row is left and no
    // sorting is needed.
    builder.BuildRevoteSheet(QStringLiteral("01"), {}, QStringLiteral("0201"), true);
    EXPECT_EQ(sheetRows(m_book), (std::vector<QStringList>{{"人2", "第一中学", "7", "2", ""}}));
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_P(BallotSheetBuilderTest, HonourBallotListsEachCandidateOnceTwoToARow)
{
    // Eight columns hold two people: number and name in the first two and again in the last two,
    // so the right half starts at index 6. The extra heading is the cell that receives the
    // ballot's name.
    writeBallotTemplate(BallotSide::merit(), {"C0144", "A0101", "", "", "", "", "C0144", "A0101"},
                        QStringLiteral("[荣誉称号评审名称]"));
    int inserted = 0;
    // The sizes sit on the edges of the layout: 50 fills the left half of a page, 51 starts the
    // right half and 101 starts a second page. People stay stored between rounds, so each round
    // adds just the difference.
    for (const int count : {1, 50, 51, 101, 120}) {
        for (; inserted < count; ++inserted) {
            // Three digits with leading zeros make the text order of the numbers the same as their
            // numeric order.
            const QString id = QStringLiteral("H%1").arg(inserted + 1, 3, 10, QLatin1Char('0'));
            insertRow(c(), QStringLiteral("A001A002"),
                      {{"A0100", id}, {"id", inserted + 1}, {"A0101", id}, {"C0144", id}});
            // Two honour-title rows of the same title still list the person once.
            for (int k = 0; k < 2; ++k)
                insertRow(c(), QStringLiteral("A013A002"), {{"A0100", id}, {"id", k + 1}, {"A1301", "02"}});
        }
        ScriptedUi ui;
        BallotSheetBuilder builder(m_session, BallotSide::merit(), m_book);
        builder.BuildHonourBallotSheet(QStringLiteral("02"));
        EXPECT_EQ(m_book.text(3, 2, 0), kYear + QStringLiteral("年度 Velmora市“省级优秀教师”投票表"));
        QStringList seen;
        const auto rows = sheetRows(m_book);
        for (size_t i = 0; i < rows.size(); ++i) {
            // A page has 50 rows and takes 100 people, left half first. Row 0 starts with H001,
            // row 49 with H050, and row 50 opens the second page with H101.
            const int page = int(i) / 50;
            const int within = int(i) % 50 + 1;
            const QString left = QStringLiteral("H%1").arg(page * 100 + within, 3, 10, QLatin1Char('0'));
            EXPECT_EQ(rows[i].at(0), left) << count << " row " << i;
            EXPECT_EQ(rows[i].at(1), left);
            // A half without a person keeps its box, so boxes are not collected.
            for (int col : {0, 6})
                if (rows[i].at(col) != QStringLiteral("□"))
                    seen << rows[i].at(col);
        }
        EXPECT_EQ(seen.size(), count);
        // The list and the set both have as many entries as there are people, so nobody is missing
        // and nobody is listed twice.
        EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), count);
    }
}

TEST_P(BallotSheetBuilderTest, ShippedTemplatesPutTheNumberInColumnFourFromRowFive)
{
    for (const BallotSide* side : {&BallotSide::title(), &BallotSide::merit()}) {
        const QString target = QDir(test::programFolder()).filePath(side->templateFile);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite, so this also fails if a template is already in the
        // program folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZCPS_RESOURCES_DIR "/") + side->templateFile, target));
    }
    title(1, "0101", "张三", "0201", "015", "0101", "12", "0", "1");
    insertRow(c(), QStringLiteral("A001A002"),
              {{"A0100", "M1"},
               {"id", 1},
               {"B0110", "0101"},
               {"A0101", "李四"},
               {"A0164", "0201"},
               {"C0144", "3"}});
    insertRow(c(), QStringLiteral("A013A002"), {{"A0100", "M1"}, {"id", 1}, {"A1301", "01"}, {"A1304", "9"}});
    ScriptedUi ui;
    BallotSheetBuilder titles(m_session, BallotSide::title(), m_book);
    titles.BuildBallotSheet(QStringLiteral("0101"), QStringLiteral("中学高级教师"), {}, true);
    // The title number 015 is the fourth cell of the first data row, leading zero included.
    EXPECT_EQ(sheetRows(m_book),
              (std::vector<QStringList>{{"第一中学", "张三", "文化基础课", "015", "12", "", "1"}}));
    BallotSheetBuilder merits(m_session, BallotSide::merit(), m_book);
    merits.BuildBallotSheet(QStringLiteral("01"), {}, {}, true);
    // On the merit side the number is the first cell. The columns without a stored value come out
    // blank.
    EXPECT_EQ(sheetRows(m_book),
              (std::vector<QStringList>{{"3", "李四", "第一中学", "文化基础课", "", "9", "", ""}}));
    // An unknown field would give a message, so silence means the dictionary has every field these
    // templates name.
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
}

ZCPS_ON_BOTH_ENGINES(BallotSheetBuilderTest);

} // namespace
