#pragma once

#include "panel/EvaluationKind.h"

#include <QDialog>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMovie;
class QToolBar;
class QTreeWidget;

namespace zcps {
class Session;
}

namespace zcps::meeting {

// The ballot restore: one judge's ballots of a panel replaced from a vote file. Title and merit
// alike (Frm_Data_RS / Frm_ZCPY_TPData_RS).
class Frm_Data_RS : public QDialog
{
    Q_OBJECT
public:
    Frm_Data_RS(Session& session, const panel::EvaluationKind& kind, QWidget* parent = nullptr);

    void LoadSenates();
    void ChooseSourceFile();
    // Button 1: the input test, then the restore.
    void restoreClicked();

    QLineEdit* Text2; // the vote file
    QToolBar* Toolbar3;
    QFrame* Frame1;
    QTreeWidget* Lvw;
    QLineEdit* Text1; // the judge's password
    QFrame* Frame8;
    QLabel* Animation1;
    QToolBar* Toolbar4;
    QAction* restoreButton;
    QAction* returnButton;

private:
    void RestoreBallots();
    void setBusy(bool busy);

    Session& m_session;
    const panel::EvaluationKind& m_kind;
    QMovie* m_movie = nullptr;
};

// The ballot restore, modal over parent.
QWidget* createBallotRestore(Session& session, const panel::EvaluationKind& kind, QWidget* parent);

} // namespace zcps::meeting
