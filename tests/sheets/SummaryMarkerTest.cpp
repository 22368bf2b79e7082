/*
 * Checks how the text of a table cell is recognised as a marker and taken apart, without a
 * database or a document. One table of cell texts is classified for the merit side and for the
 * title side, since the same text can mean different things on each. The second test covers the
 * splitting of a marker's body and the position behind a certificate digit.
 */
#include "sheets/SummaryMarker.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using zcps::sheets::SummaryMarker;
using K = SummaryMarker::Kind;

TEST(SummaryMarker, classifies_cells_by_each_sides_table)
{
    struct Case
    {
        // The kind is expected for each side; meritSet is the row set on the merit side and stays
        // empty for kinds without one.
        const char* cell; // before the end-of-cell pair
        K merit;
        const char* meritSet;
        K title;
    } cases[] = {
        {"<@>", K::Date, "", K::Date},
        {"<@ 2004", K::Date, "", K::Date},
        {"x<@>", K::None, "", K::None},
        {"填表日期", K::None, "", K::None},
        {"<!C0110.C0112!>", K::DateAndText, "", K::DateAndText},
        {"@!17", K::CertificateDigit, "", K::CertificateDigit},
        {"<$A002$>", K::WorkRecord, "", K::WorkRecord},
        // 16 characters with the end-of-cell pair: a field marker; 17: a tick marker
        {"<#A001.A0101#>", K::Field, "", K::Field},
        {"<#A001.A01011#>", K::Tick, "", K::Tick},
        {"<#A001.C0130.1#>", K::Tick, "", K::Tick},
        {"<#A001.A0101#> ", K::None, "", K::None}, // a blank after the marker breaks its closing
        {"<#A001.A0101*>", K::None, "", K::None},
        // "<^" is the title side's teaching periods whatever follows
        {"<^A004.C0401.1^>", K::RowField, "A004", K::TeachingPeriod},
        {"<^A004^>", K::None, "", K::TeachingPeriod},
        {"<^A004.C0401.1^> ", K::None, "", K::TeachingPeriod},
        {"<%A006.C0601.1%>", K::RowField, "A006", K::None},
        {"<~A007.C0701.1~>", K::RowField, "A007", K::None},
        {"<`A005.C0501.1`>", K::RowField, "A005", K::None},
        {"<*A025.A2510.1*>", K::RowField, "A025", K::RowField},
        {"<*A025.A25.1*>", K::None, "", K::None}, // too short for a row field marker
    };
    for (const Case& c : cases) {
        // The end-of-cell pair is added because lengths count it: <#A001.A0101#> has 14 characters
        // and becomes 16, while A01011 makes it 17 and so a tick.
        const QString text = QString::fromUtf8(c.cell) + QStringLiteral("\r\a");
        const SummaryMarker merit = SummaryMarker::classify(text, false);
        EXPECT_EQ(merit.kind(), c.merit) << c.cell;
        EXPECT_EQ(merit.rowSet(), QString::fromUtf8(c.meritSet)) << c.cell;
        const SummaryMarker title = SummaryMarker::classify(text, true);
        EXPECT_EQ(title.kind(), c.title) << c.cell;
        // A025 is the one set in the table above that gives a row field on the title side, so its
        // name can be fixed here.
        if (c.title == K::RowField) {
            EXPECT_EQ(title.rowSet(), "A025");
        }
    }
}

TEST(SummaryMarker, body_parts_lie_between_the_pairs)
{
    EXPECT_EQ(SummaryMarker::parts(QStringLiteral("<#A001.C0130.1#>\r\a")),
              (QStringList{"A001", "C0130", "1"}));
    // The empty piece after the last dot is kept, so the list still has three parts.
    EXPECT_EQ(SummaryMarker::parts(QStringLiteral("<^A004.C0403.^>\r\a")),
              (QStringList{"A004", "C0403", ""}));
    // Too short to hold an opening and a closing pair: the result is an empty list, not a list
    // with one empty string.
    EXPECT_EQ(SummaryMarker::parts(QStringLiteral("<#>\r\a")), QStringList());
    // The digits between the @! and the end-of-cell pair, still as text.
    EXPECT_EQ(SummaryMarker::position(QStringLiteral("@!12\r\a")), "12");
}
