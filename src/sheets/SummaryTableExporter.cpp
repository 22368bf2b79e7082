/*
 * Opens the template, replaces the marker cells table by table and saves the result under the
 * target path. The document is changed in memory and saved only after the whole walk, so an
 * exception from the filler leaves the target untouched. A document without tables takes a
 * separate path that copies the bytes unchanged.
 */
#include "sheets/SummaryTableExporter.h"

#include "app/InputFiles.h"
#include "app/SafeFiles.h"
#include "docx/Document.h"
#include "docx/DocxError.h"
#include "sheets/SummaryCellFiller.h"
#include "sheets/SummarySide.h"

#include <QFile>

namespace zcps::sheets {

SummaryTableExporter::SummaryTableExporter(db::Connection& connection, QString personId, QString path,
                                           QString personType)
    : m_connection(connection), m_personId(std::move(personId)), m_path(std::move(path)),
      m_personType(std::move(personType))
{}

SummaryTableExporter::Result SummaryTableExporter::run()
{
    const SummarySide& side = SummarySide::of(m_personType);
    // Without a template the target itself is read, filled and written back in place.
    const QString source = m_template.isEmpty() ? m_path : m_template;
    docx::Document document;
    try {
        document = docx::Document::open(source);
    } catch (const docx::DocxError&) {
        // A form that cannot be read is no document to hand over: the chosen file stays as it was.
        return {Outcome::NoTable, {}, {}};
    }
    const std::vector<docx::Table> tables = document.tables();
    if (tables.empty())
        return unfilledCopy(source);

    SummaryCellFiller filler(m_connection, side, m_personId, m_today);
    fillTables(tables, filler);

    try {
        document.saveAs(m_path);
    } catch (const docx::DocxError& error) {
        return {Outcome::SaveFailed, error.code(), error.text()};
    }
    return {};
}

SummaryTableExporter::Result SummaryTableExporter::unfilledCopy(const QString& source) const
{
    // Source and target are the same file here, so there is nothing to copy.
    if (source == m_path)
        return {Outcome::NoTable, {}, {}};
    const InputFile file = readInputFile(source, inputLimit::kTemplate);
    if (!file.ok())
        return {Outcome::SaveFailed, QStringLiteral("75"), file.problem};
    if (const auto error = writeWholeFile(m_path, file.bytes))
        return {Outcome::SaveFailed, error->code, error->text};
    return {Outcome::NoTable, {}, {}};
}

void SummaryTableExporter::fillTables(const std::vector<docx::Table>& tables, SummaryCellFiller& filler)
{
    // The panel goes away however the walk ends.
    struct Finish
    {
        // A reference to the exporter's member, so the callback tested in the destructor is the
        // one that was set.
        const Progress& progress;
        ~Finish()
        {
            if (progress.finished)
                progress.finished();
        }
    } finish{m_progress};

    for (const docx::Table& table : tables) {
        std::vector<docx::Cell> cells = table.cells();
        if (m_progress.tableStarted)
            m_progress.tableStarted(int(cells.size()));
        // Restarts for each table, to match the cell count given to tableStarted just before.
        int done = 0;
        for (docx::Cell& cell : cells) {
            const SummaryCellFill fill = filler.fill(cell.text());
            // A text that is set but empty is still written and clears the marker; only an unset
            // one keeps the cell as it was.
            if (fill.text)
                cell.setText(*fill.text);
            // Comes after the text so that the font applies to what the cell now holds. A size of
            // 0 skips it.
            if (fill.fontSize > 0)
                cell.setFont(QString::fromUtf8(SummaryCellFiller::kFont), fill.fontSize);
            if (m_progress.cellDone)
                m_progress.cellDone(++done);
        }
    }
}

} // namespace zcps::sheets
