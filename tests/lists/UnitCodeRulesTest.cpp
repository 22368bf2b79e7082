/*
 * Table-driven checks of the static rules that propose a unit's next code and check a typed one. A
 * proposal comes from sibling() or child(), given the codes on the level and the set of those
 * already used, and carries a segment value, its width, a code length and the parent's code. The
 * segment is compared after zeroFill(), so a table row states what the user reads, not how the
 * value is stored.
 */
#include "lists/UnitCodeRules.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace zcps::lists {
namespace {

// The width is a minimum, filled with zeros: codes("01", 1, 3, 2) gives 0101, 0102, 0103. The
// default skip matches no number the tables count through, so nothing is left out.
QStringList codes(const QString& prefix, int from, int to, int width, int skip = -1)
{
    QStringList list;
    for (int n = from; n <= to; ++n) {
        if (n != skip)
            list << prefix + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    }
    return list;
}

QSet<QString> asSet(const QStringList& list)
{
    return QSet<QString>(list.begin(), list.end());
}

struct ProposalCase
{
    const char* name;
    bool beside; // a new sibling of selected; else a new child of selected ("" the root)
    QString selected;
    QString parent;    // beside only
    QStringList level; // the siblings, or the children
    int codeBc;
    int codeLen;
    QString parentKey;
    QString shown; // the proposal as the code box shows it
};

TEST(UnitCodeRules, proposes_the_levels_highest_segment_plus_one_and_never_a_used_code)
{
    const QStringList topLevel{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("666")};
    // Beside a unit the next number may outgrow the width: 0199 gives 100. Below a unit it is cut
    // to the width, so 99 + 1 = 100 becomes 10; if 0110 is used, the lowest free segment is taken,
    // here 05, and a full level gives an empty value. Below the root the width comes from 01, so
    // 666 does not count and 02 is followed by 03. A level without children fixes no width: CodeBc
    // is 0 and CodeLen 10.
    const ProposalCase cases[] = {
        {"beside 07 at the top", true, "07", "", codes("", 1, 7, 2), 2, 2, "", "08"},
        {"beside a school", true, "0103", "01", codes("01", 1, 7, 2), 2, 4, "01", "08"},
        {"highest, not the last added", true, "0101", "01", {"0105", "0101"}, 2, 4, "01", "06"},
        {"99 beside is not cut", true, "0199", "01", {"0101", "0199"}, 2, 4, "01", "100"},
        {"ten digits pass 32 bits", true, "4294967296", "", {"4294967296"}, 10, 10, "", "4294967297"},
        {"below 01, last child 0105", false, "01", "", codes("01", 1, 5, 2), 2, 4, "01", "06"},
        {"below a unit without children", false, "0102", "", {}, 0, 10, "0102", ""},
        {"below the empty root", false, "", "", {}, 0, 10, "", ""},
        {"below the root: the first unit's width", false, "", "", topLevel, 2, 2, "", "03"},
        {"below: 99 is cut to 10", false, "01", "", {"0101", "0199"}, 2, 4, "01", "10"},
        {"below: a taken cut gives the lowest free", false, "01", "", codes("01", 1, 99, 2, 5), 2, 4, "01",
         "05"},
        {"below: a full level gives nothing", false, "01", "", codes("01", 1, 99, 2), 2, 4, "01", ""},
    };
    for (const ProposalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QSet<QString> taken = asSet(c.level) + asSet(topLevel);
        const UnitCodeProposal p = c.beside ? UnitCodeRules::sibling(c.selected, c.parent, c.level, taken)
                                            : UnitCodeRules::child(c.selected, c.level, taken);
        EXPECT_EQ(p.CodeBc, c.codeBc);
        EXPECT_EQ(p.CodeLen, c.codeLen);
        EXPECT_EQ(p.ParentKey, c.parentKey);
        EXPECT_EQ(UnitCodeRules::zeroFill(p.CodeVal, p.CodeBc), c.shown);
    }
}

// Padding does not cut, and an empty value stays empty, so a missing proposal is not shown as 00.
TEST(UnitCodeRules, zero_fill_pads_to_the_width_and_leaves_longer_or_empty_values)
{
    EXPECT_EQ(UnitCodeRules::zeroFill(QStringLiteral("6"), 2), QStringLiteral("06"));
    EXPECT_EQ(UnitCodeRules::zeroFill(QStringLiteral("100"), 2), QStringLiteral("100"));
    EXPECT_EQ(UnitCodeRules::zeroFill(QString(), 2), QString());
    EXPECT_EQ(UnitCodeRules::zeroFill(QStringLiteral("7"), 0), QStringLiteral("7"));
    EXPECT_EQ(UnitCodeRules::zeroFill(QStringLiteral("010101"), 6), QStringLiteral("010101"));
}

TEST(UnitCodeRules, typed_codes_are_checked_by_length_and_an_empty_one_is_refused)
{
    const auto mustBe = [](int n) { return QStringLiteral("代码长度不符，代码长度应为%1位").arg(n); };
    struct Case
    {
        const char* state;
        int codeBc;
        int codeLen;
        const char* text;
        // No value means that the code is accepted.
        std::optional<QString> error;
    };
    // With a CodeBc of 0, ADDTJ demands exactly CodeLen digits, while ADDXJ also takes a shorter
    // code such as 123 and refuses eleven digits. A CodeBc above 0 is the exact length in both
    // states, so 100, the proposal beside 99, is refused at width 2. EDIT passes even an empty
    // text.
    const Case cases[] = {
        {"ADDTJ", 2, 2, "08", std::nullopt},
        {"ADDTJ", 2, 2, "8", mustBe(2)},
        {"ADDTJ", 2, 4, "100", mustBe(2)},
        {"ADDTJ", 0, 10, "123", mustBe(10)},
        {"ADDXJ", 2, 4, "", mustBe(2)},
        {"ADDXJ", 0, 10, "123", std::nullopt},
        {"ADDXJ", 0, 10, "1234567890", std::nullopt},
        {"ADDXJ", 0, 10, "12345678901", QStringLiteral("代码长度不符，代码长度应小于10位")},
        {"ADDXJ", 0, 10, "", QStringLiteral("单位代码不能为空！")},
        {"EDIT", 6, 0, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.text);
        EXPECT_EQ(UnitCodeRules::entryError(QString::fromLatin1(c.state), c.codeBc, c.codeLen,
                                            QString::fromLatin1(c.text)),
                  c.error);
    }
}

} // namespace
} // namespace zcps::lists
