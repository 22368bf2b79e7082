#pragma once

#include <QString>

class QWidget;

namespace zcps {
class Session;
}

namespace zcps::exchange {

// The paper export for the web side: "DiscourseData.mdb" beside the program, a fresh copy of the
// template holding the applicants who have a paper, every paper row and the marker, and the folder
// "DiscourseFiles" with one document file per paper. Each export starts from nothing; a failed one
// leaves neither the database nor the folder behind.
class Cls_Send_Discourse
{
public:
    explicit Cls_Send_Discourse(Session& session, QWidget* parent = nullptr);

    // True when the export was prepared and written to the end.
    bool SendDiscourseToBs();

    [[nodiscard]] static QString exportDatabasePath();
    [[nodiscard]] static QString exportFolderPath();

private:
    bool PrepareDiscourseTarget();
    bool CopyDiscourseData();
    void removeExport();

    Session& m_session;
    QWidget* m_parent;
};

// The main windows' "发送论文数据": refuses when there is no paper, runs the export and reports the
// result (title "论文数据发送").
void exportPaperData(Session& session, QWidget* parent = nullptr);

} // namespace zcps::exchange
