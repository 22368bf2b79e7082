#pragma once

#include "db/Connection.h"
#include "sheets/SummarySide.h"
#include "sheets/SummaryTableExporter.h"

#include <QString>

class QProgressBar;
class QWidget;

namespace zcps::sheets {

// The Print menu command of the applicant editors: asks for the target file, copies the side's
// summary template there and fills it for the person, telling the user how it went.
// The editor wires its menu item to run() and its progress panel through setProgress().
class SummaryPrintCommand
{
public:
    // personType "A001" (title editor) or "A002" (merit editor).
    SummaryPrintCommand(db::Connection& connection, QString personType);

    void setProgress(SummaryTableExporter::Progress progress) { m_progress = std::move(progress); }
    // A progress that shows the panel and counts the cells of each table on the bar.
    [[nodiscard]] static SummaryTableExporter::Progress panelProgress(QWidget* panel, QProgressBar* bar);

    void run(const QString& personId);
    // True while an export runs: the editor keeps its command and its close button from
    // starting another one (the walk lets events through once per table).
    [[nodiscard]] bool isBusy() const { return m_busy; }

private:
    void showError(const QString& code, const QString& text) const;

    db::Connection& m_connection;
    const SummarySide& m_side;
    SummaryTableExporter::Progress m_progress;
    bool m_busy = false;
};

} // namespace zcps::sheets
