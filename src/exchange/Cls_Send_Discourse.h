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

// The main windows' paper export job: one export on a new object; true when it was written.
bool sendDiscourseToBs(Session& session);

} // namespace zcps::exchange
