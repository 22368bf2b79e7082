#pragma once

#include "meeting/ballots/BallotSheetBuilder.h"

#include <memory>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QProgressBar;
class QToolBar;

namespace zcps {
class Session;
}
namespace zcps::report {
class ReportSheetView;
}
namespace zcps::startup {
class CodePickerBox;
}

namespace zcps::meeting {

// The three ballot printers: one window, told apart by its variant.
enum class BallotPrinterVariant
{
    Title,        // Frm_ZCPS_PrintTicket
    SubjectGroup, // Frm_ZCPS_PrintTickets: no re-vote sheet
    Merit,        // Frm_ZCPY_PrintTicket: honour titles, no candidate sheet from a row
};

// Builds the voting, data and re-vote sheets of one qualification (merit: honour title) and
// optional subjects on the ballot template, previews and prints them, exports them to Excel and,
// on the title side, opens a candidate's sheet on a double-click of its row.
class Frm_PrintTicket : public QWidget
{
    Q_OBJECT
public:
    Frm_PrintTicket(Session& session, BallotPrinterVariant variant, QWidget* parent = nullptr);
    ~Frm_PrintTicket() override;

    [[nodiscard]] static QString windowName(BallotPrinterVariant variant);

    QToolBar* Toolbar1 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    startup::CodePickerBox* txtZG = nullptr; // Text_ZH on the merit side
    QLabel* Label2 = nullptr;
    startup::CodePickerBox* txtXK = nullptr; // Text_ZY on the merit side
    QWidget* Pic = nullptr;
    report::ReportSheetView* Cell = nullptr;
    QFrame* PicBar = nullptr;
    QLabel* Label5 = nullptr;
    QProgressBar* PBar = nullptr;

    // The toolbar button of a key ("Print", "TPB", "SJB", "FJB", "Output", "Exit"); nullptr when
    // this printer has none.
    [[nodiscard]] QAction* button(const QString& key) const;
    void Toolbar1_ButtonClick(const QString& key);
    // The candidate sheet of a ballot row.
    void Cell_MouseEvent(int col, int row);

    [[nodiscard]] BallotSheetBuilder& builder() { return *m_builder; }

private:
    void build(const QString& key);
    void exportSheet();
    void showSheet();

    Session& m_session;
    BallotPrinterVariant m_variant;
    std::unique_ptr<BallotSheetBuilder> m_builder;
};

} // namespace zcps::meeting
