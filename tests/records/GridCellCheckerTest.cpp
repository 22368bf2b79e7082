/*
 * Checks the rules for grid cells in both directions. GridCellChecker::check judges text as it is
 * entered and says whether to write a value, refuse, report unreadable input or keep what is
 * there. savedValue converts the text of a cell being saved, and SetGridLoader::cellText turns a
 * stored value back into what the cell shows. All three choose their rule from the column
 * description, which the tests build by hand, so no database is opened.
 */
#include "records/GridCellChecker.h"

#include "db/Connection.h"
#include "records/GridCodeDescriptions.h"
#include "records/SetGridLoader.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace zcps::records {
namespace {

using Kind = GridCellChecker::Result::Kind;

// Builds a column description with just the properties these tests need. The name matters to the
// loader, which treats a column called ID differently.
ClsViewColumn column(const char* type, int length = 10, int decimals = 0, const char* name = "C0001")
{
    ClsViewColumn c;
    c.FieldName = QString::fromLatin1(name);
    c.FieldType = QString::fromLatin1(type);
    c.Fieldlen = length;
    c.intFielddec = decimals;
    c.Bz = 2;
    return c;
}

// One cell text and the expected decision. The title is not listed, because the test derives it
// from the kind.
struct CellCase
{
    const char* type;
    // Passed on to check, where it turns a plain VARCHAR column into a year column.
    bool year;
    const char* text;
    Kind kind;
    QVariant value; // stored on Write
    const char* message;
    // Whether the cell should be emptied before the message is shown. It is compared for refused
    // and unreadable input alone.
    bool emptyFirst;
};

TEST(GridCellChecker, checks_each_cell_type_with_its_message)
{
    const char* year = "请正确输入日期年份，年度在“1900 至 2050”年之间，如“1998”";
    const char* unreadable = "数据输入不规范，请重新录入。";
    const char* month = "请正确输入6位日期格式，如“1996-06”";
    const char* date = "请正确输入8位日期格式，如“1996-06-06”";
    const char* number = "请正确输入数值信息！";
    const char* whole = "请正确输入整数！";
    // Blank input depends on the type: a year column calls it unreadable, plain VARCHAR writes an
    // empty string, dates and FLOAT write null, and INT keeps what is there. A year that reads as
    // a number but lies outside 1900 to 2050 is refused, whereas abcd is unreadable. DATETIME
    // trims its text and DATETIME6 does not. 1e3 is refused by both number types, but INT gives
    // the whole-number message and leaves the cell, while FLOAT gives the number message and
    // empties it.
    const CellCase cases[] = {
        {"VARCHAR", true, "1998", Kind::Write, QStringLiteral("1998"), "", false},
        {"VARCHAR", true, " 1998", Kind::Write, QStringLiteral(" 1998"), "", false}, // stored as typed
        {"VARCHAR", true, "1899", Kind::Refuse, {}, year, false},
        {"VARCHAR", true, "2051", Kind::Refuse, {}, year, false},
        {"VARCHAR", true, "98", Kind::Refuse, {}, year, false},
        {"VARCHAR", true, "19980", Kind::Refuse, {}, year, false},
        {"VARCHAR", true, "abcd", Kind::Unreadable, {}, unreadable, false},
        {"VARCHAR", true, "19a8", Kind::Unreadable, {}, unreadable, false},
        {"VARCHAR", true, "", Kind::Unreadable, {}, unreadable, false},
        {"VARCHAR", false, "", Kind::Write, QStringLiteral(""), "", false},
        {"VARCHAR", false, " 任意 ", Kind::Write, QStringLiteral(" 任意 "), "", false},
        {"DATETIME6", false, "1996-06", Kind::Write, QStringLiteral("1996-06-01"), "", false},
        {"DATETIME6", false, "1996-6", Kind::Refuse, {}, month, false},
        {"DATETIME6", false, "1996-13", Kind::Refuse, {}, month, false},
        {"DATETIME6", false, " 1996-06", Kind::Refuse, {}, month, false}, // eight characters untrimmed
        {"DATETIME6", false, "  ", Kind::Write, QVariant(), "", false},
        {"DATETIME", false, "1996-06-06", Kind::Write, QStringLiteral("1996-06-06"), "", false},
        {"DATETIME", false, " 1996-06-06 ", Kind::Write, QStringLiteral("1996-06-06"), "", false},
        {"DATETIME", false, "1996-6-6", Kind::Refuse, {}, date, false},
        {"DATETIME", false, "1996-02-30", Kind::Refuse, {}, date, false},
        {"DATETIME", false, "", Kind::Write, QVariant(), "", false},
        {"INT", false, "12", Kind::Write, qlonglong(12), "", false},
        {"INT", false, "-3", Kind::Write, qlonglong(-3), "", false},
        {"INT", false, "12.0", Kind::Refuse, {}, whole, false},
        {"INT", false, "12a", Kind::Refuse, {}, number, true},
        {"INT", false, "1e3", Kind::Refuse, {}, whole, false}, // a number, but not a whole one as written
        {"INT", false, "nan", Kind::Refuse, {}, number, true},
        {"INT", false, "inf", Kind::Refuse, {}, number, true},
        {"INT", false, " ", Kind::Keep, {}, "", false},
        {"FLOAT", false, "85.456", Kind::Write, 85.46, "", false},
        {"FLOAT", false, "8x", Kind::Refuse, {}, number, true},
        {"FLOAT", false, "nan", Kind::Refuse, {}, number, true},
        {"FLOAT", false, "-inf", Kind::Refuse, {}, number, true},
        {"FLOAT", false, "1e3", Kind::Refuse, {}, number, true},
        {"VARCHAR", true, "nan", Kind::Unreadable, {}, unreadable, false},
        {"FLOAT", false, "", Kind::Write, QVariant(), "", false},
        {"TEXT", false, "第一行\r\n第二行", Kind::Write, QStringLiteral("第一行\r\n第二行"), "", false},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " [" + c.text + "]");
        // Each case gets length 10 and 2 decimals. The decimals matter to FLOAT, where 85.456 is
        // written as 85.46.
        const auto result = GridCellChecker::check(column(c.type, 10, 2), QString::fromUtf8(c.text), c.year);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        if (c.kind == Kind::Write) {
            // Null and empty text both give an empty string from toString, so nullness is compared
            // separately. Without this line a date written as "" would pass for null.
            EXPECT_EQ(result.value.isNull(), c.value.isNull());
            EXPECT_EQ(result.value.toString(), c.value.toString());
        }
        if (c.kind == Kind::Refuse || c.kind == Kind::Unreadable) {
            EXPECT_EQ(result.title,
                      c.kind == Kind::Refuse ? QStringLiteral("系统提示") : QStringLiteral("提示"));
            EXPECT_EQ(result.emptyBeforeMessage, c.emptyFirst);
        }
    }
}

// The result has three outcomes: a value, a null to be stored for a blank cell, and no result at
// all when the text cannot be converted. An empty optional is therefore different from a null
// inside it.
TEST(GridCellChecker, a_saved_cell_is_converted_by_its_type)
{
    EXPECT_EQ(GridCellChecker::savedValue(column("DATETIME6"), QStringLiteral("1996-06"))->toString(),
              QStringLiteral("1996-06-01"));
    EXPECT_EQ(GridCellChecker::savedValue(column("DATETIME"), QStringLiteral(" 1996-06-06 "))->toString(),
              QStringLiteral("1996-06-06"));
    EXPECT_TRUE(GridCellChecker::savedValue(column("DATETIME"), QStringLiteral(" "))->isNull());
    // Differs from check, which answers Keep for a blank INT cell: on saving, the blank becomes
    // null.
    EXPECT_TRUE(GridCellChecker::savedValue(column("INT"), QStringLiteral(" "))->isNull());
    EXPECT_EQ(GridCellChecker::savedValue(column("INT"), QStringLiteral(" 45 "))->toLongLong(), 45);
    EXPECT_EQ(GridCellChecker::savedValue(column("FLOAT"), QStringLiteral("85.5"))->toDouble(), 85.5);
    // Text is trimmed here, whereas check writes it with its outer blanks.
    EXPECT_EQ(GridCellChecker::savedValue(column("VARCHAR"), QStringLiteral(" 北京 "))->toString(),
              QStringLiteral("北京"));
    EXPECT_FALSE(GridCellChecker::savedValue(column("DATETIME"), QStringLiteral("1996-13-01")));
    EXPECT_FALSE(GridCellChecker::savedValue(column("INT"), QStringLiteral("abc")));
    EXPECT_FALSE(GridCellChecker::savedValue(column("FLOAT"), QStringLiteral("8x")));
    // These are words and notations that a general number parser may accept. Both number types
    // must reject them, so that no such value gets into a numeric column.
    for (const char* text : {"nan", "inf", "1e3"}) {
        EXPECT_FALSE(GridCellChecker::savedValue(column("FLOAT"), QString::fromLatin1(text))) << text;
        EXPECT_FALSE(GridCellChecker::savedValue(column("INT"), QString::fromLatin1(text))) << text;
    }
}

TEST(SetGridLoader, shows_each_type_as_its_cell_does)
{
    // The connection is never opened. That is enough because the columns below are not code
    // columns and need no descriptions looked up.
    db::Connection none; // no code column asks for it
    GridCodeDescriptions codes(none);
    SetGridLoader loader(codes);
    // The column's decimals fix the number of places shown: 85.5 becomes 85.50 with two, and 85.0
    // becomes 85 with none.
    EXPECT_EQ(loader.cellText(column("FLOAT", 4, 2), 85.5), QStringLiteral("85.50"));
    EXPECT_EQ(loader.cellText(column("FLOAT", 4, 0), 85.0), QStringLiteral("85"));
    EXPECT_EQ(loader.cellText(column("TEXT"), QStringLiteral("长文")), QStringLiteral("长文"));
    // The match on the name is case-sensitive: an INT column named ID shows 300 as 30, while Id
    // shows the full 300.
    EXPECT_EQ(loader.cellText(column("INT", 4, 0, "ID"), 300), QStringLiteral("30"));
    EXPECT_EQ(loader.cellText(column("INT", 4, 0, "Id"), 300), QStringLiteral("300"));
    EXPECT_EQ(loader.cellText(column("DATETIME"), QStringLiteral("2005-09-01")),
              QStringLiteral("2005-09-01"));
    // A month column drops the day that was added for storage, so 2005-09-01 is shown as 2005-09.
    EXPECT_EQ(loader.cellText(column("DATETIME6"), QStringLiteral("2005-09-01")), QStringLiteral("2005-09"));
    // A null value gives an empty cell.
    EXPECT_EQ(loader.cellText(column("VARCHAR"), QVariant()), QString());
}

} // namespace
} // namespace zcps::records
