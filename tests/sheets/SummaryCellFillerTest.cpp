/*
 * Gives SummaryCellFiller one cell text at a time and compares the replacement text and font size
 * it returns. The markers differ in their bracket characters, and the same marker can act
 * differently on the merit and the title side, so each side has its own table of cases. Those
 * tables are run by check, which uses one filler for all cases of a call.
 */
#include "sheets/SummaryCellFiller.h"

#include "SummaryFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <optional>

using namespace zcps;
using sheets::SummaryCellFill;
using sheets::SummaryCellFiller;
using sheets::SummarySide;

namespace {

struct Case
{
    const char* cell; // as typed in the template, before Word's end-of-cell pair
    // No value means that the cell text is to stay as it is, whereas an empty string means that
    // the marker is to be cleared.
    std::optional<QString> text;
    double size;
};

constexpr double kKeep = 0; // the font stays as the template had it
const std::nullopt_t kUnchanged = std::nullopt;

} // namespace

class SummaryCellFillerTest : public test::SummaryFixture
{
protected:
    void check(const SummarySide& side, const QString& person, const std::vector<Case>& cases)
    {
        // The fixed date makes the <@> marker predictable: it is written as 2004.03.09.
        SummaryCellFiller filler(connection(), side, person, QDate(2004, 3, 9));
        for (const Case& c : cases) {
            // Word ends the text of a table cell with a carriage return and a bell character, so
            // the filler has to recognise markers with that pair attached.
            const SummaryCellFill fill = filler.fill(QString::fromUtf8(c.cell) + QStringLiteral("\r\a"));
            EXPECT_EQ(fill.text, c.text) << side.personType.toStdString() << " " << c.cell;
            // Exact comparison of doubles works here because 0, 7.5 and 10 have exact binary
            // forms.
            EXPECT_EQ(fill.fontSize, c.size) << side.personType.toStdString() << " " << c.cell;
        }
    }
};

TEST_P(SummaryCellFillerTest, merit_markers_write_the_persons_data)
{
    // A <! pair is joined by a slash only when both halves have text: C0110 with the empty C0116
    // gives 2001.09 alone. Text and font are separate results, so an unknown field such as Z9999
    // keeps its marker yet still reports size 10. Reading A004.C0403 without a row number ends
    // each of the three rows with a line feed, and the third row is empty, hence the two line
    // feeds at the end.
    check(SummarySide::merit(), kMerit,
          {
              {"<@>", "2004.03.09", 10},
              {"   <@>", "2004.03.09", 10},
              {"<!C0110.C0112!>", "2001.09/曲阜师范大学", 10},
              {"<!C0115.C0117!>", "山东师范大学", 10},
              {"<!C0110.C0116!>", "2001.09", 10},
              {"<!C0115.C0116!>", "", 10},
              {"@!1", "2", 10},
              {"@!17", "4", 10},
              {"@!18", "", 10},
              {"<#A001.C0130.1#>", "√", 10},
              {"<#A001.C0130.2#>", "", 10},
              {"<#A001.C0131.1#>", "", 10}, // Null field
              {"<#A001.C0130.#>", kUnchanged, 10},
              {"<#A001.A0101#>", "张三", 10},
              {"<#A001.A0107#>", "女", 10},
              {"<#A001.A0111#>", "1979.05.16", 10},
              {"<#A001.C0110#>", "2001.09", 10},
              {"<#A001.C0118#>", "22", 10},
              {"<#A001.C0108#>", "大学本科毕业", 7.5},
              {"<#A001.C0109#>", "", 7.5},
              {"<#A001.B0110#>", "临朐县第一中学", 10},
              {"<#A001.Z9999#>", kUnchanged, 10}, // the type field list lacks it: the marker stays
              {"<$A002$>", "2001.09-2003.07，北京骨干教师培训\r\n2004.09，进修\r\n", 10},
              {"<$A003$>", kUnchanged, kKeep},
              // rows in the order the database returns them
              {"<^A004.C0401.1^>", "2015.09-2016.07", 10},
              {"<^A004.C0401.2^>", "2016.09-", 10},
              {"<^A004.C0403.2^>", "八年级数学", 10},
              {"<^A004.C0404.1^>", "94", 10},
              {"<^A004.C0403.4^>", "", 10},
              {"<^A004.C0403.^>", kUnchanged, 10},
              {"<%A006.C0601.1%>", "", kKeep}, // no rows: empty, font left alone
              {"<*A025.A2520.1*>", "优秀", 10},
              {"<#A004.C0403#>", "七年级数学\n八年级数学\n\n", 10},
              {"<#A013.A1301#>", "特级教师\n\n", 10},
              {"<#A099.C9901#>", "", 10}, // a set the dictionary does not know reads nothing
              {"填表日期", kUnchanged, kKeep},
          });
}

TEST_P(SummaryCellFillerTest, title_markers_differ_where_the_title_editor_does)
{
    // Here <^A004.C0401.1^> ignores its row number and lists all three periods, where the merit
    // side returns the first alone. A row with neither date still yields its dash. The % marker
    // that the merit side clears is left as it stands.
    check(SummarySide::title(), kTitle,
          {
              {"<^A004^>", "2015.09-2016.07\r\n2016.09-\r\n-", 10},
              {"<^A004.C0401.1^>", "2015.09-2016.07\r\n2016.09-\r\n-", 10},
              {"<%A006.C0601.1%>", kUnchanged, kKeep},
              {"<`A005.C0501.1`>", kUnchanged, kKeep},
              {"<*A025.A2510.1*>", "2019", 10},
              {"<#A001.C0139.02#>", "√", 10},
              {"<#A001.B0110#>", "临朐县第二中学", 10},
              {"<$A002$>", "2001.09-2003.07，北京骨干教师培训\r\n2004.09，进修\r\n", 10},
              {"<#A001.C0130#>", kUnchanged, 10}, // a merit-only field
          });
}

TEST_P(SummaryCellFillerTest, a_person_without_rows_gets_empty_cells)
{
    // Clearing the markers matters here, as they would otherwise remain in the document. The <^
    // marker keeps its font when the person has no rows, but reports 10 when rows exist and the
    // number lies past the last one.
    check(SummarySide::merit(), QStringLiteral("NOBODY"),
          {
              {"<#A001.A0101#>", "", 10},
              {"<!C0110.C0112!>", "", 10},
              {"@!1", "", 10},
              {"<#A001.C0130.1#>", "", 10},
              {"<$A002$>", "", 10},
              {"<^A004.C0403.1^>", "", kKeep},
              {"<#A004.C0403#>", "", 10},
          });
}

ZCPS_ON_BOTH_ENGINES(SummaryCellFillerTest);
