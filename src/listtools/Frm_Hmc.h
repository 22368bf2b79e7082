#pragma once

#include "listtools/RosterQuery.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolBar;
class QWidget;

namespace zcps {
class Session;
}
namespace zcps::report {
class ReportSheetView;
}

namespace zcps::listtools {

// The roster ("花名册"): the persons of a unit subtree or of a query result on the roster template
// of their type, with the title and merit sides' filters, print preview and Excel export.
class Frm_Hmc : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_Hmc(Session& session, QWidget* parent = nullptr);

    int pBound = 1;
    db::BoundQuery pSql;
    QString DwNo;
    QString DwDescription;
    QString CellFileName;
    QString TypeID;
    QString UnitTableName; // the opening list's unit table (the judges' units)

    [[nodiscard]] static QString checkCurZY(const QString& codes) { return RosterQuery::checkCurZY(codes); }

    void PrepareRosterSheet();
    void LoadRosterRows();
    void cmdZcHmcRemake_Click();
    void cmdPyRemake_Click();
    void runCommand(const QString& key);
    // The filter boxes: a code picked for box 0, 1 or 2 of Text1, or for Text2 (adding with "+").
    void pickFilter(QLineEdit* box, bool add = false);
    void clearFilter(QLineEdit* box);

    QToolBar* Toolbar1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Text1[3] = {};
    QLineEdit* Text2 = nullptr;
    QPushButton* cmdZcHmcRemake = nullptr;
    QPushButton* cmdPyRemake = nullptr;
    report::ReportSheetView* Cell1 = nullptr;
    QWidget* PicBar = nullptr;
    QProgressBar* PBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] RosterQuery query() const;
    void fill(const db::BoundQuery& persons);

    Session& m_session;
    QString m_subject;       // the title side's subject code
    QStringList m_subjects;  // the merit side's subject codes
    QString m_qualification; // the title side's qualification code
    QString m_honourTitle;   // the merit side's honour-title code
    bool m_built = false;
};

} // namespace zcps::listtools
