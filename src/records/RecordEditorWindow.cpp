#include "records/RecordEditorWindow.h"

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "records/CodePicker.h"
#include "startup/SharedData.h"
#include "ui/BusyCursor.h"
#include "ui/LeaveValidator.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zcps::records {

RecordEditorWindow::RecordEditorWindow(Session& session, const RecordEditorConfig& config,
                                       FieldValidator validator, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_session(session), m_config(config), m_store(session, config, *this), m_validator(std::move(validator))
{
    setObjectName(config.className);
    setWindowTitle(config.caption);
    PersonTypeID = config.personType;
}

RecordEditorWindow::~RecordEditorWindow() = default;

void RecordEditorWindow::wireBoxes()
{
    for (auto it = Text1.cbegin(); it != Text1.cend(); ++it) {
        const int index = it.key();
        ui::installSelectAllOnFocus(it.value());
        ui::installEnterAsTab(it.value());
        ui::LeaveValidator::install(it.value(), [this, index] { return Text1_Validate(index); });
    }
    for (QLineEdit* box : std::as_const(Text2)) {
        ui::installEnterAsTab(box);
        box->installEventFilter(this);
    }
}

// --- load --------------------------------------------------------------------------------------

void RecordEditorWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded)
        ui::guarded([this] { Form_Load(); });
}

void RecordEditorWindow::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ui::BusyCursor busy;
    PersonTypeID = m_config.personType;
    CellCheckFailed = false;
    m_store.releaseEditSet();
    m_codes.load(m_session.MainConnection);
    prepareLoad();

    db::Recordset rows;
    bool hasRows = false;
    for (QWidget* control : std::as_const(m_boundControls)) {
        if (auto* box = qobject_cast<QLineEdit*>(control))
            box->clear();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            memo->clear();
        const BindingTag tag = BindingTag::of(control);
        if (tag.isEmpty() || loadOwnControl(control, tag))
            continue;
        if (!sameName(tag.setId, CurrentSetID)) {
            rows.close();
            CurrentSetID = tag.setId;
            rows = m_store.openSetRows(tag.setId);
            hasRows = !rows.isEmpty();
            if (hasRows)
                setRowsOpened(rows);
        }
        showValue(control, tag, rows, hasRows);
    }
    CurrentSetID.clear();
    m_codes.clear();
    for (QWidget* control : std::as_const(m_boundControls)) {
        if (auto* box = qobject_cast<QLineEdit*>(control))
            markSaved(box, box->text());
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            markSaved(combo, combo->currentText());
    }
}

void RecordEditorWindow::markSaved(QWidget* control, const QString& text)
{
    m_savedTexts.insert(control, text);
}

bool RecordEditorWindow::isSaved(QWidget* control, const QString& text) const
{
    const auto it = m_savedTexts.constFind(control);
    return it != m_savedTexts.cend() && *it == text;
}

void RecordEditorWindow::showValue(QWidget* control, const BindingTag& tag, db::Recordset& rows, bool hasRows)
{
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box || !hasRows || tag.fieldName.isEmpty())
        return;
    const QString stored = startup::FieldText(tag.fieldName, rows);
    if (m_definitions.value(control).kind == ControlDef::Kind::CodeBox)
        ui::showWhole(box, stored.isEmpty() ? QString() : m_codes.description(tag.third, stored));
    else if (sameName(tag.fieldName, QStringLiteral("B0110")))
        ui::showWhole(box, m_store.CodeDescription({}, stored, QStringLiteral("UN")));
    else
        ui::showWhole(box, FieldValidator::shownText(tag, rows.value(tag.fieldName)));
}

// --- field boxes and code boxes -------------------------------------------------------------------

bool RecordEditorWindow::checkAndSaveFieldBox(QLineEdit* box)
{
    const BindingTag tag = BindingTag::of(box);
    const QString text = m_validator.clean(box->text());
    if (text != box->text())
        box->setText(text);
    // A box left as it was loaded or last written writes nothing: a mere Tab never overwrites
    // what another copy of the program has stored since.
    if (isSaved(box, text))
        return true;
    if (const auto failure = m_validator.check(tag, text)) {
        ui::message(failure->text, failure->title, ui::Icon::Information);
        box->selectAll();
        return false;
    }
    if (saveReporting(box, tag, FieldValidator::storedValue(tag, text)))
        markSaved(box, box->text());
    return true;
}

bool RecordEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonDblClick && event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    for (auto it = Text2.cbegin(); it != Text2.cend(); ++it) {
        if (it.value() != watched)
            continue;
        const int index = it.key();
        if (event->type() == QEvent::MouseButtonDblClick) {
            ui::guarded([&] { Text2_DblClick(index); });
            return true;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Delete && key != Qt::Key_Backspace)
            return false;
        ui::guarded([&] { Text2_KeyDown(index, key); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RecordEditorWindow::Text2_DblClick(int index)
{
    QLineEdit* box = Text2.value(index);
    if (!box)
        return;
    const BindingTag tag = BindingTag::of(box);
    const std::optional<PickedCode> picked = pickCode(m_session, tag.third, this);
    if (!picked)
        return;
    box->setText(picked->description);
    // A code without a description would show as an empty box: the field is cleared instead.
    saveReporting(box, tag, box->text().trimmed().isEmpty() ? QVariant() : QVariant(picked->code));
}

void RecordEditorWindow::Text2_KeyDown(int index, int key)
{
    QLineEdit* box = Text2.value(index);
    if (!box || (key != Qt::Key_Delete && key != Qt::Key_Backspace))
        return;
    box->clear();
    saveReporting(box, BindingTag::of(box), QVariant());
}

bool RecordEditorWindow::saveReporting(QWidget* control, const BindingTag& tag, const QVariant& value)
{
    try {
        m_store.saveField(tag.setId, tag.fieldName, value);
        return true;
    } catch (...) {
        ui::reportException(std::current_exception());
        // A field box keeps what the user typed, to be written when it is left again; a picked
        // code shows what the database holds.
        if (!Text1.values().contains(qobject_cast<QLineEdit*>(control)))
            showStoredValue(control, tag);
        return false;
    }
}

void RecordEditorWindow::showStoredValue(QWidget* control, const BindingTag& tag)
{
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box)
        return;
    QString shown;
    try {
        const QVariant stored = m_store.storedValue(tag.setId, tag.fieldName);
        if (m_definitions.value(control).kind != ControlDef::Kind::CodeBox)
            shown = FieldValidator::shownText(tag, stored);
        else if (!stored.isNull() && !stored.toString().trimmed().isEmpty())
            shown = m_store.CodeDescription(tag.third, stored.toString().trimmed(), {});
    } catch (...) {
        // The database cannot tell either; the box shows nothing rather than a guess.
    }
    ui::showWhole(box, shown);
}

QString RecordEditorWindow::EnsurePersonRecord()
{
    return m_store.EnsurePersonRecord();
}

// --- closing ------------------------------------------------------------------------------------

void RecordEditorWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the editor: only the close box and the window's exit command do,
    // through the closing checks.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool RecordEditorWindow::commitPendingEdits()
{
    // A cell still being edited goes through its checks and is written, as leaving it would.
    for (grid::SpreadGrid* grid : std::as_const(fpSpread)) {
        if (!grid || !grid->isEditing())
            continue;
        grid->setEditMode(false);
        if (CellCheckFailed) {
            // The refusal holds the cursor in the cell once, as a refused move does.
            CellCheckFailed = false;
            grid->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    if (!ui::LeaveValidator::validateFocused(this))
        return false;
    return writeUnsavedBoxes();
}

bool RecordEditorWindow::writeUnsavedBoxes()
{
    // A box whose write failed (a locked database) still shows the typing after the focus has
    // moved on; it is checked and written now, and a write that fails again keeps the window.
    for (QWidget* control : std::as_const(m_boundControls)) {
        auto* box = qobject_cast<QLineEdit*>(control);
        const int index = box ? Text1.key(box, -1) : -1;
        if (index < 0 || isSaved(box, box->text()))
            continue;
        if (!Text1_Validate(index) || !isSaved(box, box->text())) {
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void RecordEditorWindow::closeEvent(QCloseEvent* event)
{
    // What was typed into the box or cell that has the focus is saved (or refused) before the
    // window goes.
    if (!m_unloaded && (!commitPendingEdits() || !Form_QueryUnload())) {
        event->ignore();
        return;
    }
    Form_Unload();
    QDialog::closeEvent(event);
}

void RecordEditorWindow::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    unloadOwn();
    m_store.releaseEditSet();
    GridCodeList.close();
    ColumnDefs.clear();
    ColumnDef = {};
}

} // namespace zcps::records
