/*
 * Ties the form generator to the files that ship and to the exporter that fills them. The first
 * test compares the shipped documents with freshly built ones, the second checks that a built form
 * holds exactly the marker kinds of its side, and the last fills each form from the database and
 * looks for markers left over. A change to the generator therefore needs the shipped files made
 * again.
 */
#include "sheets/SummaryTemplate.h"

#include "docx/Document.h"
#include "docx/Package.h"
#include "sheets/SummaryMarker.h"
#include "sheets/SummaryTableExporter.h"
#include "SummaryFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSet>

using namespace zcps;
using sheets::SummaryMarker;
using sheets::SummarySide;
using sheets::SummaryTemplate;

namespace {

const SummarySide* const kSides[] = {&SummarySide::title(), &SummarySide::merit()};

// The comparison uses the document text alone, as two packages can differ in their archive data
// with the same content. Without such an entry the result is empty.
QByteArray mainPart(const QByteArray& docx)
{
    for (const auto& entry : docx::Package::read(docx))
        if (entry.name == "word/document.xml")
            return entry.data;
    return {};
}

// Collects by the first character, not through the classifier, so a malformed marker is still
// found and reported.
QStringList markerCells(const docx::Document& document)
{
    QStringList cells;
    for (const auto& table : document.tables())
        for (const auto& cell : table.cells())
            if (cell.text().startsWith(QLatin1Char('<')) || cell.text().startsWith(QLatin1Char('@')))
                cells << cell.text();
    return cells;
}

} // namespace

TEST(SummaryTemplate, shipped_files_are_what_the_generator_makes)
{
    for (const SummarySide* side : kSides) {
        QFile shipped(QDir(QStringLiteral(ZCPS_RESOURCES_DIR)).filePath(side->variantFile));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << "run tools/make-summary-template";
        // A difference means the generator changed after the shipped file was made.
        EXPECT_EQ(mainPart(shipped.readAll()), mainPart(SummaryTemplate::build(*side)))
            << side->variantFile.toStdString() << " is stale: run tools/make-summary-template";
    }
}

TEST(SummaryTemplate, holds_every_marker_of_its_side)
{
    using K = SummaryMarker::Kind;
    for (const SummarySide* side : kSides) {
        const docx::Document document = docx::Document::fromBytes(SummaryTemplate::build(*side));
        QSet<QString> found;
        for (const QString& cell : markerCells(document)) {
            const SummaryMarker marker = SummaryMarker::classify(cell, side->isTitle());
            // A cell that looks like a marker but classifies as None would stay in the printed
            // form as it is.
            EXPECT_NE(marker.kind(), K::None) << side->personType.toStdString() << " " << cell.toStdString();
            // The key is the kind's number followed by its row set, so row fields of A004 and A005
            // count as two entries while repeated markers count once.
            found << QString::number(int(marker.kind())) + marker.rowSet();
        }
        QSet<QString> expected;
        // These kinds belong to both sides and have no row set, so their key is the bare number.
        for (K kind : {K::Date, K::DateAndText, K::CertificateDigit, K::WorkRecord, K::Tick, K::Field})
            expected << QString::number(int(kind));
        expected << QString::number(int(K::RowField)) + QStringLiteral("A025");
        if (side->isTitle()) {
            expected << QString::number(int(K::TeachingPeriod));
        } else {
            for (const char* set : {"A004", "A005", "A006", "A007"})
                expected << QString::number(int(K::RowField)) + QLatin1String(set);
        }
        // Equality works both ways: a missing marker kind fails, and so does one that belongs to
        // the other side.
        EXPECT_EQ(found, expected) << side->personType.toStdString();
    }
}

class SummaryTemplateExport : public test::SummaryFixture
{
};

// Every marker of the template names a field the side's dictionary has: none is left standing.
TEST_P(SummaryTemplateExport, leaves_no_marker_behind)
{
    for (const SummarySide* side : kSides) {
        const QString path = QDir(test::programFolder()).filePath(side->variantFile);
        // Puts the side's form into the program folder under its variant name, which is the path
        // the exporter then fills in place.
        SummaryTemplate::write(*side, test::programFolder());
        sheets::SummaryTableExporter exporter(connection(), side->isTitle() ? kTitle : kMerit, path,
                                              side->personType);
        ASSERT_EQ(exporter.run().outcome, sheets::SummaryTableExporter::Outcome::Done);
        // Looks for marker-like cells in the filled document; fields without data must have been
        // blanked, not skipped.
        EXPECT_EQ(markerCells(docx::Document::open(path)), QStringList()) << side->personType.toStdString();
    }
}

ZCPS_ON_BOTH_ENGINES(SummaryTemplateExport);
