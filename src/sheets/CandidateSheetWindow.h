#pragma once

#include "sheets/CandidateSheetFiller.h"
#include "sheets/CandidateSide.h"

#include <QDialog>

class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace zcps {
class Session;
}
namespace zcps::report {
class ReportSheetView;
}

namespace zcps::sheets {

// The candidate sheet: one person's application data on the side's template, with the vote box
// below it. The caller sets the public members, shows the window modally and reads UResult back.
class CandidateSheetWindow : public QDialog
{
    Q_OBJECT
public:
    CandidateSheetWindow(Session& session, const CandidateSide& side, QWidget* parent = nullptr);

    QString UPersNo;
    qint16 UResult = 0; // 1 agree, 2 disagree, 3 abstain
    qint16 model = 0;   // 2: view only, the vote box hidden

    [[nodiscard]] report::ReportSheetView* sheetView() const { return m_cell; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void layOut();
    void vote();

    Session& m_session;
    const CandidateSide& m_side;
    CandidateSheetFiller m_filler;
    bool m_loaded = false;
    bool m_filled = false;
    QFrame* m_frame1 = nullptr;
    report::ReportSheetView* m_cell = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    QRadioButton* m_option3 = nullptr;
    QPushButton* m_exit = nullptr;
};

// The title candidate sheet.
class Frm_Ps_ZCPS_PersonInfo : public CandidateSheetWindow
{
    Q_OBJECT
public:
    explicit Frm_Ps_ZCPS_PersonInfo(Session& session, QWidget* parent = nullptr);
};

// The merit candidate sheet.
class Frm_Py_ZCPY_Personinfo : public CandidateSheetWindow
{
    Q_OBJECT
public:
    explicit Frm_Py_ZCPY_Personinfo(Session& session, QWidget* parent = nullptr);
};

} // namespace zcps::sheets
