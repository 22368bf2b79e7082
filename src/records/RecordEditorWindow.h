#pragma once

#include "records/ApplicantEditorMembers.h"
#include "records/BindingTag.h"
#include "records/CodeTableSnapshot.h"
#include "records/FieldValidator.h"
#include "records/PersonRecordStore.h"
#include "records/RecordEditorConfig.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QMap>

class QLineEdit;
class QTabWidget;

namespace zcps {
class Session;
}

namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::records {

// What the applicant editors and the judge editor have in common: one person's sets shown on
// controls bound by their tags, loaded once at the first show, every field box checked and written
// as the user leaves it, code boxes picked or cleared, and closing only through the closing checks.
// The windows add their own controls, load steps and checks.
class RecordEditorWindow : public QDialog, public ApplicantEditorMembers
{
    Q_OBJECT
public:
    RecordEditorWindow(Session& session, const RecordEditorConfig& config, FieldValidator validator,
                       QWidget* parent);
    ~RecordEditorWindow() override;

    [[nodiscard]] Session& session() const { return m_session; }
    [[nodiscard]] const RecordEditorConfig& config() const { return m_config; }
    [[nodiscard]] PersonRecordStore& store() { return m_store; }
    [[nodiscard]] const FieldValidator& fieldValidator() const { return m_validator; }

    // Runs once; the first show calls it.
    void Form_Load();
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    // A field box is left: checks and saves it. False keeps the focus in the box.
    virtual bool Text1_Validate(int index) = 0;
    // A code box: a double click picks a code; Delete or Backspace clears it (Null).
    void Text2_DblClick(int index);
    void Text2_KeyDown(int index, int key);
    // The person's id, the basic row written first when it is missing.
    QString EnsurePersonRecord();
    // The text a box held when it was loaded or last written; leaving it so writes nothing.
    void markSaved(QWidget* control, const QString& text);
    // Ends the edit of a grid cell and checks the focused box, then every other field box whose
    // text is not what is stored, writing what passes, as leaving them would; false when a check
    // refused or a write failed (its message shown, the focus kept there). Also run when the
    // program ends on a termination signal.
    Q_INVOKABLE bool commitPendingEdits();

    // The bound controls in the window's control order (the load's and the checks' order).
    [[nodiscard]] const QList<QWidget*>& boundControls() const { return m_boundControls; }
    // The layout entry of a bound control (kind, element, tag, captions, grid headers).
    [[nodiscard]] ControlDef definitionOf(QWidget* control) const { return m_definitions.value(control); }

    // Controls shared by every record editor (arrays by element index).
    QTabWidget* SSTab1 = nullptr;
    QMap<int, QLineEdit*> Text1;
    QMap<int, QLineEdit*> Text2;
    QMap<int, grid::SpreadGrid*> fpSpread;

protected:
    // The window's own load steps, after the common start and before the controls are filled.
    virtual void prepareLoad() = 0;
    // A control the window fills itself; true when it did.
    virtual bool loadOwnControl(QWidget* control, const BindingTag& tag) { return false; }
    // A set's rows were read for the controls that follow, and the person has rows in it.
    virtual void setRowsOpened(db::Recordset& rows) {}
    // Shows a control's stored value; here: field boxes and code boxes.
    virtual void showValue(QWidget* control, const BindingTag& tag, db::Recordset& rows, bool hasRows);
    // After a failed write: the control shows what the database holds; here: line edits.
    virtual void showStoredValue(QWidget* control, const BindingTag& tag);
    // The closing checks; false keeps the window open.
    virtual bool Form_QueryUnload() = 0;
    // The window's own closing steps, before the working sets are released.
    virtual void unloadOwn() {}

    // The common part of a field box's check: cleans the text, checks it by its tag (the message
    // keeps the focus in the box) and saves it.
    bool checkAndSaveFieldBox(QLineEdit* box);
    // Writes a bound value; false when it failed, which is shown: a field box keeps its text, any
    // other control shows what the database holds.
    bool saveReporting(QWidget* control, const BindingTag& tag, const QVariant& value);
    [[nodiscard]] bool isSaved(QWidget* control, const QString& text) const;
    [[nodiscard]] bool writeUnsavedBoxes();
    // Select-all, Enter-as-Tab and the leave check on the field boxes; Enter-as-Tab and the picker
    // keys on the code boxes.
    void wireBoxes();
    void Form_Unload();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Session& m_session;
    const RecordEditorConfig& m_config;
    PersonRecordStore m_store;
    FieldValidator m_validator;
    CodeTableSnapshot m_codes;
    QList<QWidget*> m_boundControls;
    QHash<QWidget*, ControlDef> m_definitions;
    QHash<QWidget*, QString> m_savedTexts;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace zcps::records
