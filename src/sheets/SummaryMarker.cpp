/*
 * Tells which marker a cell holds from its first two characters, its closing pair and its length,
 * and cuts out the marker's body. classify() walks the rule table of one side and returns at the
 * first rule whose tests all pass, so the order of the entries is part of the logic. The side
 * matters: "<^" opens a teaching period on the title side but a row field on the merit side.
 */
#include "sheets/SummaryMarker.h"

#include <vector>

namespace zcps::sheets {

namespace {

struct Rule
{
    const char16_t* open;
    const char16_t* close; // nullptr: the opening pair alone decides
    bool longerThan16;
    SummaryMarker::Kind kind;
    const char16_t* rowSet;
};

using K = SummaryMarker::Kind;

// "<#" stands twice in each side's table: Field has no length test and would accept a tick marker
// too, so the Tick rule has to come first.
const std::vector<Rule>& meritRules()
{
    static const std::vector<Rule> rules{
        {u"<@", nullptr, false, K::Date, u""},
        {u"<!", nullptr, false, K::DateAndText, u""},
        {u"@!", nullptr, false, K::CertificateDigit, u""},
        {u"<$", nullptr, false, K::WorkRecord, u""},
        {u"<#", u"#>", true, K::Tick, u""},
        {u"<^", u"^>", true, K::RowField, u"A004"},
        {u"<%", u"%>", true, K::RowField, u"A006"},
        {u"<~", u"~>", true, K::RowField, u"A007"},
        {u"<`", u"`>", true, K::RowField, u"A005"},
        {u"<*", u"*>", true, K::RowField, u"A025"},
        {u"<#", u"#>", false, K::Field, u""},
    };
    return rules;
}

const std::vector<Rule>& titleRules()
{
    static const std::vector<Rule> rules{
        {u"<@", nullptr, false, K::Date, u""},           {u"<!", nullptr, false, K::DateAndText, u""},
        {u"<^", nullptr, false, K::TeachingPeriod, u""}, {u"@!", nullptr, false, K::CertificateDigit, u""},
        {u"<$", nullptr, false, K::WorkRecord, u""},     {u"<#", u"#>", true, K::Tick, u""},
        {u"<*", u"*>", true, K::RowField, u"A025"},      {u"<#", u"#>", false, K::Field, u""},
    };
    return rules;
}

// The two characters just before the end-of-cell pair.
bool closesWith(const QString& text, const char16_t* pair)
{
    return text.size() >= 4 && QStringView(text).mid(text.size() - 4, 2) == QStringView(pair);
}

} // namespace

SummaryMarker SummaryMarker::classify(const QString& cellText, bool titleSide)
{
    if (!cellText.startsWith(QLatin1Char('<')) && !cellText.startsWith(QLatin1Char('@')))
        return {Kind::None, {}};
    for (const Rule& rule : titleSide ? titleRules() : meritRules()) {
        if (!cellText.startsWith(QStringView(rule.open)))
            continue;
        if (rule.close && !closesWith(cellText, rule.close))
            continue;
        // With the end-of-cell pair, "<#A001.A0101#>" counts 16 and falls through to Field, while
        // "<#A001.C0139.01#>" counts 19 and is a Tick.
        if (rule.longerThan16 && cellText.size() <= 16)
            continue;
        return {rule.kind, QString::fromUtf16(rule.rowSet)};
    }
    return {Kind::None, {}};
}

QStringList SummaryMarker::parts(const QString& cellText)
{
    // Two characters go in front and four at the end: of the 16 in "<#A001.A0101#>" with its
    // end-of-cell pair, the 10 of "A001.A0101" remain.
    if (cellText.size() < 6)
        return {};
    return cellText.mid(2, cellText.size() - 6).split(QLatin1Char('.'));
}

QString SummaryMarker::position(const QString& cellText)
{
    return cellText.size() < 4 ? QString() : cellText.mid(2, cellText.size() - 4);
}

} // namespace zcps::sheets
