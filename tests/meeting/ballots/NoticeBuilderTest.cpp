/*
 * Checks the two steps that make a result notice. The read step collects groups, units and passed
 * people from the tables, and the text step turns such lists into lines, with a heading, one
 * section per group and names in fixed columns. The text tests fill the lists by hand and need no
 * database, while the read tests store rows first and partly pass the result on to the text step.
 * People join a unit group when their unit code begins with the group's code, and a subject group
 * by their subject code.
 */
#include "meeting/notices/NoticeBuilder.h"

#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace zcps;
using namespace zcps::test;
using meeting::NoticeBuilder;
using meeting::NoticeGroup;
using meeting::NoticeGrouping;
using meeting::NoticeLists;
using meeting::NoticePerson;

namespace {

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

TEST(NoticeBuilderTest, NameTextsAndTheirWidths)
{
    struct Case
    {
        const char* name;
        const char* text;
        int width;
    };
    // Two characters get two blanks between them, a single one gets two behind it, and longer
    // names are just trimmed. An empty name still gives two blanks. For the width a Chinese
    // character counts 2 and a Latin letter or blank 1, so "a  b" is 1 + 2 + 1 = 4.
    const Case cases[] = {
        {"张三", "张  三", 6}, {"李", "李  ", 4},  {"王小明", "王小明", 6}, {" 欧阳小明 ", "欧阳小明", 8},
        {"ab", "a  b", 4},     {" 李", "李  ", 4}, {"", "  ", 2},           {"司马相如子", "司马相如子", 10},
    };
    for (const Case& c : cases) {
        const QString text = NoticeBuilder::nameText(QString::fromUtf8(c.name));
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
        // Measures the padded text, not the raw name, since the columns are laid out with the
        // padded one.
        EXPECT_EQ(NoticeBuilder::gbkWidth(text), c.width) << c.name;
    }
}

TEST(NoticeBuilderTest, SectionsUnitLinesAndColumns)
{
    NoticeLists lists;
    lists.groups = {{"01", "一区"}, {"02", "二区"}, {"03", "空区"}};
    lists.units = {{"0101", "第一中学"}, {"0201", "一二三四五六七八九十一二三四五六七八"}, {"01", "一区"}};
    // Nine people of one unit, the fourth with a name of four characters, which fills its 8
    // columns without any blank.
    for (int i = 0; i < 9; ++i)
        lists.persons.push_back({"0101", i == 3 ? QStringLiteral("欧阳小明") : QStringLiteral("张三"), {}});
    // This name is 10 wide in a column of 8, and its unit name of 18 characters is 36 wide in a
    // column of 35.
    lists.persons.push_back({"0201", "司马相如子", {}});
    lists.persons.push_back({"0299", "李", {}});
    lists.persons.push_back({"0101", "王五", {}}); // the same unit: no new unit line

    const QString zs = QStringLiteral("张  三  ");
    const QStringList lines =
        NoticeBuilder::text(lists, NoticeGrouping::TitleByUnit, 2026).split(QStringLiteral("\r\n"));
    // Four names go on a line, so the ten people of the first group make lines of 4, 4 and 2. The
    // unit stands on the first of them: 8 wide plus 27 blanks is 35, and further lines start with
    // 35 blanks. The fourth name ends its line without padding. A group with nobody in it still
    // gets its heading.
    const QStringList expected{
        "附：",
        "2026年Velmora市教师职务高评会评审结果",
        "",
        "一区（10人）",
        "第一中学" + blanks(27) + zs + zs + zs + "欧阳小明",
        blanks(35) + zs + zs + zs + "张  三",
        blanks(35) + zs + "王  五  ",
        "",
        "二区（2人）",
        // Too long a unit or name leaves no blanks rather than failing.
        "一二三四五六七八九十一二三四五六七八司马相如子",
        "0299" + blanks(27) + "李      ", // a unit without a row: its bare code
        "",
        "空区（0人）",
    };
    EXPECT_EQ(lines, expected);

    // With no people at all the text is empty; no headings are written for the groups.
    lists.persons.clear();
    EXPECT_TRUE(NoticeBuilder::text(lists, NoticeGrouping::TitleByUnit, 2026).isEmpty());
}

TEST(NoticeBuilderTest, MeritGroupingsFilterAndCleanUnitNames)
{
    NoticeLists lists;
    lists.units = {{"0101", " 第一\r\n中学 "}};
    lists.persons = {{"0101", "张三", "0201"}, {"0101", "李四", "0202"}};
    lists.groups = {{"0201", "语文"}, {"0202", "数学"}};
    QStringList lines = NoticeBuilder::text(lists, NoticeGrouping::MeritBySubject, 2026).split("\r\n");
    // The 12 is 8 for the four characters, 2 for the outer blanks and 2 for the line break, which
    // is dropped from the text but still counts in the width.
    EXPECT_EQ(lines.at(4), " 第一中学 " + blanks(35 - 12) + "张  三  ");
    EXPECT_EQ(lines.at(7), " 第一中学 " + blanks(35 - 12) + "李  四  ");

    // The merit side has to trim this code, or 0101 would not begin with it.
    lists.groups = {{"01  ", "一区"}};
    int steps = 0;
    lines = NoticeBuilder::text(lists, NoticeGrouping::MeritByUnit, 2026, [&](int v) {
                steps = v;
            }).split("\r\n");
    EXPECT_EQ(lines.at(3), QStringLiteral("一区（2人）"));
    // By unit the name is trimmed as well, so its width is 8 and 27 blanks follow, unlike the
    // grouping by subject above.
    EXPECT_EQ(lines.at(4), "第一中学" + blanks(27) + "张  三  李  四  ");
    // The callback receives the number of groups done, which ends at 1 for one group.
    EXPECT_EQ(steps, 1);
    // The title side keeps a group code's blanks, so nobody matches it.
    lines = NoticeBuilder::text(lists, NoticeGrouping::TitleByUnit, 2026).split("\r\n");
    EXPECT_EQ(lines.at(3), QStringLiteral("一区（0人）"));
}

class NoticeReadTest : public SessionTest
{
protected:
    // The table is a parameter because the title and merit sides keep their units in different
    // ones.
    void unit(const char* table, const char* code, const char* name, const char* parent)
    {
        insertRow(m_session.MainConnection, QString::fromLatin1(table),
                  {{"CodeID", "UN"}, {"Code", code}, {"Description", name}, {"PPtr", parent}});
    }
};

TEST_P(NoticeReadTest, GroupsComeFromZeroAndTopUnitTrees)
{
    db::Connection& c = m_session.MainConnection;
    // The children of a top unit under UN become groups, while a unit under "0" is a group itself.
    // So 0101 and 02 are groups, 010101 falls under 0101, and 01 is none.
    unit("sr_PS_Department", "01", "教育局", "UN");
    unit("sr_PS_Department", "0101", "一中", "01");
    unit("sr_PS_Department", "010101", "一中分校", "0101");
    unit("sr_PS_Department", "02", "旧区", "0");
    // Three of the six must drop out: the person in unit 01, whose code begins with no group code,
    // the one with result 02, and the one with qualification 0103, which is not picked.
    const std::tuple<const char*, const char*, const char*, const char*> people[] = {
        {"0101", "甲", "0101", "01"}, {"010101", "乙", "0101", "01"}, {"01", "局长", "0101", "01"},
        {"02", "丙", "0102", "01"},   {"0101", "未过", "0101", "02"}, {"0101", "他资格", "0103", "01"}};
    int id = 0;
    for (const auto& [b0110, name, c0143, c0149] : people) {
        ++id;
        insertRow(c, QStringLiteral("A001A001"),
                  {{"A0100", QStringLiteral("P%1").arg(id)},
                   {"id", id},
                   {"B0110", b0110},
                   {"A0101", name},
                   {"C0143", c0143},
                   {"C0149", c0149}});
    }
    const auto lists = NoticeBuilder::read(c, NoticeGrouping::TitleByUnit, QStringLiteral("0101:0102"));
    ASSERT_TRUE(lists);
    const QStringList lines = NoticeBuilder::text(*lists, NoticeGrouping::TitleByUnit, 2026).split("\r\n");
    // The first three lines are the fixed heading. The branch school counts towards its parent's
    // total of 2 but keeps a unit line of its own.
    EXPECT_EQ(lines.mid(3), (QStringList{"一中（2人）", "一中" + blanks(31) + "甲      ",
                                         "一中分校" + blanks(27) + "乙      ", "", "旧区（1人）",
                                         "旧区" + blanks(31) + "丙      "}));

    // Picked codes are values only; nothing picked gives an empty notice set.
    EXPECT_TRUE(NoticeBuilder::read(c, NoticeGrouping::TitleByUnit, QStringLiteral("0101' or '1'='1"))
                    ->persons.empty());
    EXPECT_TRUE(NoticeBuilder::read(c, NoticeGrouping::TitleByUnit, {})->persons.empty());
    // Without group units the notice is left as it was.
    EXPECT_FALSE(NoticeBuilder::read(c, NoticeGrouping::MeritByUnit, QStringLiteral("01")));
}

TEST_P(NoticeReadTest, MeritByUnitTakesTheChildrenOfEveryTopUnit)
{
    db::Connection& c = m_session.MainConnection;
    unit("sr_Py_Department", "01", "甲局", "UN");
    unit("sr_Py_Department", "02", "乙局", "UN");
    unit("sr_Py_Department", "0101", "甲校", "01");
    unit("sr_Py_Department", "0201", "乙校", "02");
    for (int i = 1; i <= 3; ++i) {
        const QString id = QStringLiteral("M%1").arg(i);
        insertRow(c, QStringLiteral("A001A002"),
                  {{"A0100", id},
                   {"id", i},
                   {"B0110", i == 1 ? "0101" : "0201"},
                   {"A0101", QStringLiteral("人%1").arg(i)},
                   {"A0164", "0201"}});
        // The third person's title has result 02, so two of the three are read.
        insertRow(c, QStringLiteral("A013A002"),
                  {{"A0100", id}, {"id", 1}, {"A1301", "01"}, {"A1302", i == 3 ? "02" : "01"}});
    }
    const auto lists = NoticeBuilder::read(c, NoticeGrouping::MeritByUnit, QStringLiteral("01"));
    ASSERT_TRUE(lists);
    // One child under each of the two top units, so a search that stopped at the first top unit
    // would find just one.
    ASSERT_EQ(lists->groups.size(), 2u);
    EXPECT_EQ(lists->persons.size(), 2u);
    const auto subjects = NoticeBuilder::read(c, NoticeGrouping::MeritBySubject, QStringLiteral("01"));
    ASSERT_TRUE(subjects);
    // Both passed people have the subject 0201, which must appear as one group, not once per
    // person.
    ASSERT_EQ(subjects->groups.size(), 1u);
    EXPECT_EQ(subjects->groups[0].description, QStringLiteral("文化基础课"));
}

// Needed for the read tests alone; the plain TEST cases above take no engine parameter.
ZCPS_ON_BOTH_ENGINES(NoticeReadTest);

} // namespace
