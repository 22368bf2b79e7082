/*
 * Writes the title and merit summary templates into one folder, the first argument or else the
 * built-in resources directory. A DocxError stops the loop with exit code 1, so a failure on merit
 * leaves title already written.
 */
#include "docx/DocxError.h"
#include "sheets/SummarySide.h"
#include "sheets/SummaryTemplate.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? args.at(1) : QStringLiteral(ZCPS_RESOURCES_DIR);
    try {
        for (const auto* side : {&zcps::sheets::SummarySide::title(), &zcps::sheets::SummarySide::merit()}) {
            zcps::sheets::SummaryTemplate::write(*side, folder);
            std::printf("%s\n", qPrintable(QDir(folder).filePath(side->variantFile)));
        }
    } catch (const zcps::docx::DocxError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 1;
    }
    return 0;
}
