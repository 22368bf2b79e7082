#pragma once

#include "records/RecordEditorWindow.h"

#include <functional>
#include <memory>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QMap>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

namespace zcps {
class Session;
}

namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::records {

class EditorPart;

// The applicant record editor, title (Frm_Grb_ZC) and merit (Frm_Grb_PY) alike: every information
// set of one person on four tab pages, each box written to the database as the user leaves it.
// Personal mode (FormWorkState 2) edits the one person of the applicant's own database; management
// mode (1) edits a person of a unit, created as "新人" at load when no A0100 is given.
//
// The caller sets DwNo, FormWorkState and A0100, then shows the window; the load runs at the first
// show. Controls carry the names of the design ("Text1_21", "Text2_7", "fpSpread_0",
// "CommandA002_1") and their binding tags in the property "tag".
class ApplicantEditor : public RecordEditorWindow
{
    Q_OBJECT
public:
    using Hook = std::function<void(ApplicantEditor&)>;

    ApplicantEditor(Session& session, const RecordEditorConfig& config, QWidget* parent = nullptr);
    ~ApplicantEditor() override;

    // What the Print and Send menu items run, installed by the program (the summary export, the
    // personal package). Without one the item is disabled.
    static void setPrintHook(Hook hook);
    static void setSendHook(Hook hook);
    // Run for every editor created afterwards, to add its parts (grids, memos, exit checks ...).
    static void addPartInstaller(Hook installer);
    static void clearPartInstallers();
    void addPart(std::unique_ptr<EditorPart> part);

    // Each column of the grid as wide as its longest text, plus one character (nothing calls it;
    // the grids size their columns to their width by themselves).
    void AutoColWidth(grid::SpreadGrid* grid);

    // A field box is left: cleans, checks and saves it; the unit box rewrites the personal unit table.
    bool Text1_Validate(int index) override;
    // The combo box is left: a chosen code must be a lowest-level code. False keeps the focus.
    bool Combo1_Validate(int index);
    // Writes a coded value (Null clears it) into the person's row of the set.
    void SaveBoundValue(const QString& setId, const QString& fieldName, const QVariant& value);

    void SSTab1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Timer1_Timer();
    void Form_Resize();
    void mnu_SendData_Click();
    void mnu_SetUserPwd_Click();
    void mnu_Exit_Click();
    void mnu_Print_Click();

    // Controls (arrays by element index).
    QWidget* Picture1 = nullptr;
    QList<QWidget*> pageFrames; // Frame1, Frame2, Frame6, Frame12
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QLabel* Label1 = nullptr;
    QTimer* Timer1 = nullptr;
    QFrame* PicBar = nullptr;
    QProgressBar* PBar = nullptr;
    QLabel* Label58 = nullptr;
    QLabel* Image1 = nullptr;
    QMap<int, QComboBox*> Combo1;
    QPlainTextEdit* Text17 = nullptr;  // memo of set A003
    QPlainTextEdit* Text117 = nullptr; // merit: memo of set A014
    QPlainTextEdit* Text3 = nullptr;   // merit: memo of C0907 (set A009)
    // fpSpread: the set grids by element, each with its set's tag ("A002::") and its column captions;
    // the set grid part fills and edits them.
    // Buttons by object name: "CommandA002_0", "CommandA003_1", "Command5" (title paper button),
    // "Command5_0" (merit honour-title grid), "Command6".
    QHash<QString, QPushButton*> buttons;
    QMenuBar* menuBar = nullptr;
    QMenu* fileMenu = nullptr;  // mnu01
    QMenu* printMenu = nullptr; // mnu03 (merit: mnu111_55)
    QAction* mnu_SendData = nullptr;
    QAction* mnu_SetUserPwd = nullptr;
    QAction* mnu_Exit = nullptr;
    QAction* printItem = nullptr; // mnu_Print (merit: mnu11)

    [[nodiscard]] QPushButton* button(const QString& objectName) const { return buttons.value(objectName); }

protected:
    void prepareLoad() override;
    void setRowsOpened(db::Recordset& rows) override;
    void showValue(QWidget* control, const BindingTag& tag, db::Recordset& rows, bool hasRows) override;
    void showStoredValue(QWidget* control, const BindingTag& tag) override;
    bool Form_QueryUnload() override;
    void unloadOwn() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ApplicantEditorLayout;

    void wireControls();
    void applyMode();
    void fillCombo(QComboBox* combo, const BindingTag& tag);
    // A memo shows its stored text whole, line breaks included.
    static void showMemo(QWidget* control, const QVariant& stored);
    static void selectComboCode(QComboBox* combo, const QString& code);

    std::vector<std::unique_ptr<EditorPart>> m_parts;
};

} // namespace zcps::records
