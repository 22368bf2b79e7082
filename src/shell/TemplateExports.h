#pragma once

#include "exchange/ExchangeDatabase.h"

#include <memory>
#include <optional>
#include <QString>

namespace zcps {
class Session;
}

namespace zcps::ui {
struct FileDialog;
}

namespace zcps::shell {

// A fresh copy of the template database, filled beside the file the user chose and put in its
// place only once the job has committed: a failure leaves an existing file of that name as it was.
class TemplateCopy
{
public:
    explicit TemplateCopy(const QString& target);
    ~TemplateCopy();
    TemplateCopy(const TemplateCopy&) = delete;
    TemplateCopy& operator=(const TemplateCopy&) = delete;

    [[nodiscard]] const QString& target() const { return m_target; }
    [[nodiscard]] db::Connection& connection() { return m_file->connection(); }
    // Closes the copy and renames it over the target.
    void putInPlace();

private:
    QString m_target;
    QString m_temp;
    std::unique_ptr<exchange::ExchangeDatabase> m_file;
    bool m_placed = false;
};

// The template-library, update-data and paper exports of the title and merit main windows. Each
// job reports by message box; its errors are shown as number and text under "错误".
class TemplateExports
{
public:
    explicit TemplateExports(Session& session) : m_session(session) {}

    // Asks where to save, checks the template and the choice, and copies the template beside it.
    // Nothing when the dialog is cancelled or the choice is refused. Throws on failure.
    [[nodiscard]] std::unique_ptr<TemplateCopy> CreateTemplateCopy(const ui::FileDialog& dialog);

    // "生成模板库": the template with the main database's code sets and codes.
    void BuildTemplateLibrary();
    // "发送Olvenar更新数据": the applicants' basic data in the file's A001A001 and the marker row; the
    // merit side's rows are its A001A002 rows, in the columns A001A001 shares with it.
    void ExportUpdateData(bool merit);
    // "发送论文数据": hands the title applicants' papers to the paper export.
    void ExportPaperData();

    // Appends every row of `sourceTable` on `source` to `table` on `destination`; with `asText`, a
    // text column's missing value arrives as "", and a column `table` lacks is an error; without, such
    // columns are left out and values arrive as they are.
    static int copyTableRows(db::Connection& source, const QString& sourceTable, db::Connection& destination,
                             const QString& table, bool asText);

private:
    // Runs a job on a copy; shows the job's error and leaves the target alone when it fails.
    template <typename Fill> void runOnCopy(const ui::FileDialog& dialog, const QString& done, Fill&& fill);

    Session& m_session;
};

} // namespace zcps::shell
