#pragma once

#include "db/Connection.h"
#include "docx/Table.h"

#include <functional>
#include <QDate>
#include <QString>
#include <vector>

namespace zcps::sheets {

class SummaryCellFiller;

// Fills a copy of the summary template for one applicant: walks every cell of every table in
// Word's order and replaces each marker cell by the person's data. Reads the database only.
class SummaryTableExporter
{
public:
    // The editor's progress panel and bar.
    struct Progress
    {
        std::function<void(int cellCount)> tableStarted; // before each table's walk
        std::function<void(int cellsDone)> cellDone;     // after every cell
        std::function<void()> finished;                  // after the last table
    };

    enum class Outcome
    {
        Done,
        NoTable,    // the document cannot be opened (path stays as it was), or has no table (path is
                    // the template as it is)
        SaveFailed, // the document could not be written: the file stays as it was
    };

    struct Result
    {
        Outcome outcome = Outcome::Done;
        QString errorCode; // SaveFailed: why
        QString errorText;
    };

    // personType "A001" (title editor) or "A002" (merit editor).
    SummaryTableExporter(db::Connection& connection, QString personId, QString path, QString personType);

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Reads the document from this template instead of path. path is then written only once the
    // whole document is ready, so a failed export never leaves a half-written or missing file.
    void setTemplate(const QString& templatePath) { m_template = templatePath; }
    // The date the date marker writes; today unless set.
    void setToday(QDate today) { m_today = today; }

    [[nodiscard]] Result run();

private:
    void fillTables(const std::vector<docx::Table>& tables, SummaryCellFiller& filler);
    // The template as it is, where it holds nothing to fill.
    [[nodiscard]] Result unfilledCopy(const QString& source) const;

    db::Connection& m_connection;
    QString m_personId;
    QString m_path;
    QString m_template;
    QString m_personType;
    QDate m_today = QDate::currentDate();
    Progress m_progress;
};

} // namespace zcps::sheets
