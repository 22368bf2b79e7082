#include "sheets/SummaryTableExporter.h"

#include "docx/Document.h"
#include "docx/DocxError.h"
#include "sheets/SummaryCellFiller.h"
#include "sheets/SummarySide.h"

namespace zcps::sheets {

SummaryTableExporter::SummaryTableExporter(db::Connection& connection, QString personId, QString path,
                                           QString personType)
    : m_connection(connection), m_personId(std::move(personId)), m_path(std::move(path)),
      m_personType(std::move(personType))
{}

SummaryTableExporter::Result SummaryTableExporter::run()
{
    const SummarySide& side = SummarySide::of(m_personType);
    docx::Document document;
    try {
        document = docx::Document::open(m_path);
    } catch (const docx::DocxError&) {
        return {Outcome::NoTable, {}, {}};
    }
    const std::vector<docx::Table> tables = document.tables();
    if (tables.empty())
        return {Outcome::NoTable, {}, {}};

    SummaryCellFiller filler(m_connection, side, m_personId, m_today);
    fillTables(tables, filler);

    try {
        document.save();
    } catch (const docx::DocxError& error) {
        return {Outcome::SaveFailed, error.code(), error.text()};
    }
    return {};
}

void SummaryTableExporter::fillTables(const std::vector<docx::Table>& tables, SummaryCellFiller& filler)
{
    // The panel goes away however the walk ends.
    struct Finish
    {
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
        int done = 0;
        for (docx::Cell& cell : cells) {
            const SummaryCellFill fill = filler.fill(cell.text());
            if (fill.text)
                cell.setText(*fill.text);
            if (fill.fontSize > 0)
                cell.setFont(QString::fromUtf8(SummaryCellFiller::kFont), fill.fontSize);
            if (m_progress.cellDone)
                m_progress.cellDone(++done);
        }
    }
}

} // namespace zcps::sheets
