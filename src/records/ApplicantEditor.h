#pragma once

#include "records/ApplicantEditorMembers.h"
#include "records/BindingTag.h"
#include "records/CodeTableSnapshot.h"
#include "records/FieldValidator.h"
#include "records/PersonRecordStore.h"
#include "records/RecordEditorConfig.h"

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
class ApplicantEditor : public QDialog, public ApplicantEditorMembers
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

    [[nodiscard]] Session& session() const { return m_session; }
    [[nodiscard]] const RecordEditorConfig& config() const { return m_config; }
    [[nodiscard]] PersonRecordStore& store() { return m_store; }
    [[nodiscard]] const FieldValidator& fieldValidator() const { return m_validator; }

    // Runs once; the first show calls it.
    void Form_Load();
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    // A field box is left: cleans, checks and saves it. False keeps the focus in the box.
    bool Text1_Validate(int index);
    // A code box: double click picks a code; Delete or Backspace clears it.
    void Text2_DblClick(int index);
    void Text2_KeyDown(int index, int key);
    // The combo box is left: a chosen code must be a lowest-level code. False keeps the focus.
    bool Combo1_Validate(int index);
    // Writes a coded value (Null clears it) into the person's row of the set.
    void SaveBoundValue(const QString& setId, const QString& fieldName, const QVariant& value);
    QString EnsurePersonRecord();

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
    QTabWidget* SSTab1 = nullptr;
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
    QMap<int, QLineEdit*> Text1;
    QMap<int, QLineEdit*> Text2;
    QMap<int, QComboBox*> Combo1;
    QPlainTextEdit* Text17 = nullptr;  // memo of set A003
    QPlainTextEdit* Text117 = nullptr; // merit: memo of set A014
    QPlainTextEdit* Text3 = nullptr;   // merit: memo of C0907 (set A009)
    // The set grids by element, each with its set's tag ("A002::") and its column captions; the
    // set grid part fills and edits them.
    QMap<int, grid::SpreadGrid*> fpSpread;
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
    // The bound controls in creation order (the load's order).
    [[nodiscard]] const QList<QWidget*>& boundControls() const { return m_boundControls; }
    // The layout entry of a bound control (kind, element, tag, captions, grid headers).
    [[nodiscard]] ControlDef definitionOf(QWidget* control) const { return m_definitions.value(control); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ApplicantEditorLayout;

    void wireControls();
    void applyMode();
    void showValue(QWidget* control, const ControlDef::Kind kind, const BindingTag& tag, db::Recordset& rows,
                   bool hasRows);
    void fillCombo(QComboBox* combo, const BindingTag& tag);
    static void selectComboCode(QComboBox* combo, const QString& code);
    // After a failed write: the control shows what the database holds.
    void showStoredValue(QWidget* control, const BindingTag& tag);
    void saveReporting(QWidget* control, const BindingTag& tag, const QVariant& value);
    // Saves (or refuses) what was typed into the box that has the focus, before a command uses it.
    bool commitFocusedBox();
    bool Form_QueryUnload();
    void Form_Unload();

    Session& m_session;
    const RecordEditorConfig& m_config;
    PersonRecordStore m_store;
    FieldValidator m_validator;
    CodeTableSnapshot m_codes;
    QList<QWidget*> m_boundControls;
    QHash<QWidget*, ControlDef> m_definitions;
    std::vector<std::unique_ptr<EditorPart>> m_parts;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace zcps::records
