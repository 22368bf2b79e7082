/*
 * Runs the editing window for one person's record: it sets up the working mode, fills the controls
 * from the database and writes changed fields back as the user leaves them. Construction builds
 * the controls, connects them and then lets the registered installers add parts. At load,
 * prepareLoad applies the mode, and showValue fills one control at a time from its tag and rows.
 * Grids are left to the parts, memos and combo boxes are handled here, and plain boxes go to the
 * base class. Parts also hear of page changes and may refuse closing.
 */
#include "records/ApplicantEditor.h"

#include "app/Session.h"
#include "db/Dates.h"
#include "grid/SpreadGrid.h"
#include "records/ApplicantEditorLayout.h"
#include "records/CodePicker.h"
#include "records/EditorPart.h"
#include "startup/Frm_UserManage.h"
#include "startup/SharedData.h"
#include "ui/BusyCursor.h"
#include "ui/LeaveValidator.h"
#include "ui/LimitedTextEdit.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QTimer>

namespace zcps::records {

namespace {

using Kind = ControlDef::Kind;

constexpr int kManagementMode = 1;
constexpr int kPersonalMode = 2;
constexpr int kUnitBox = 21;
constexpr int kLastPage = 3;
// The progress panel sits 800 twips above the centre.
constexpr int kPanelLift = 53;
const QString kPersonalUnit = QStringLiteral("666");

// The hooks and the installer list are function-local statics, built at first use, so they can be
// set before an editor exists. All editors share them.
ApplicantEditor::Hook& printHook()
{
    static ApplicantEditor::Hook hook;
    return hook;
}

ApplicantEditor::Hook& sendHook()
{
    static ApplicantEditor::Hook hook;
    return hook;
}

QList<ApplicantEditor::Hook>& partInstallers()
{
    static QList<ApplicantEditor::Hook> installers;
    return installers;
}

QString clockText()
{
    return QStringLiteral("当前时间：") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

using ui::guarded;

} // namespace

// The order matters: wireControls connects widgets that build creates, and the installers come
// last so that they find both done. They run while a derived editor is still under construction,
// so a virtual call made by an installer reaches ApplicantEditor's version and not the derived
// one.
ApplicantEditor::ApplicantEditor(Session& session, const RecordEditorConfig& config, QWidget* parent)
    : RecordEditorWindow(session, config, FieldValidator(config.certificateLengths, config.stripLineBreaks),
                         parent)
{
    ApplicantEditorLayout::build(*this);
    wireControls();
    for (const Hook& install : partInstallers())
        install(*this);
}

// Defined here because destroying m_parts needs the full EditorPart type, which the header only
// declares.
ApplicantEditor::~ApplicantEditor() = default;

// The hook is looked up at each click, but the menu item's enabled state is set once, in
// wireControls. Set the hook before creating the editor; otherwise wireControls leaves the item
// disabled.
void ApplicantEditor::setPrintHook(Hook hook)
{
    printHook() = std::move(hook);
}

void ApplicantEditor::setSendHook(Hook hook)
{
    sendHook() = std::move(hook);
}

void ApplicantEditor::addPartInstaller(Hook installer)
{
    partInstallers().append(std::move(installer));
}

void ApplicantEditor::clearPartInstallers()
{
    partInstallers().clear();
}

// Takes ownership. The order of adding is the order in which parts load grids, hear of page
// changes and are asked about closing.
void ApplicantEditor::addPart(std::unique_ptr<EditorPart> part)
{
    m_parts.push_back(std::move(part));
}

void ApplicantEditor::wireControls()
{
    wireBoxes();
    for (auto it = Combo1.cbegin(); it != Combo1.cend(); ++it) {
        const int index = it.key();
        ui::installEnterAsTab(it.value());
        ui::LeaveValidator::install(it.value(), [this, index] { return Combo1_Validate(index); });
    }

    // Connected only after build has added the tabs, because QTabWidget emits currentChanged for
    // the first tab added and SSTab1_Click would run in a half-built window.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { guarded([this] { SSTab1_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, &ApplicantEditor::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ApplicantEditor::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &ApplicantEditor::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &ApplicantEditor::Command4_Click);
    connect(Timer1, &QTimer::timeout, this, &ApplicantEditor::Timer1_Timer);

    connect(mnu_SendData, &QAction::triggered, this, [this] { guarded([this] { mnu_SendData_Click(); }); });
    connect(mnu_SetUserPwd, &QAction::triggered, this,
            [this] { guarded([this] { mnu_SetUserPwd_Click(); }); });
    connect(mnu_Exit, &QAction::triggered, this, &ApplicantEditor::mnu_Exit_Click);
    connect(printItem, &QAction::triggered, this, [this] { guarded([this] { mnu_Print_Click(); }); });
    mnu_SendData->setEnabled(bool(sendHook()));
    printItem->setEnabled(bool(printHook()));
}

// --- load --------------------------------------------------------------------------------------

void ApplicantEditor::prepareLoad()
{
    applyMode();
    m_store.openGridCodeList();
}

void ApplicantEditor::setRowsOpened(db::Recordset& rows)
{
    // Without a chosen person, the first set that has rows names the person.
    A0100 = rows.text(QStringLiteral("A0100"));
}

void ApplicantEditor::applyMode()
{
    if (FormWorkState == kManagementMode) {
        QLineEdit* unitBox = Text1.value(kUnitBox);
        unitBox->setReadOnly(true);
        unitBox->setEnabled(false);
        fileMenu->menuAction()->setVisible(false);
        // Disabling the actions, besides hiding their menu, also switches off Ctrl+S, Ctrl+U and
        // Ctrl+E.
        for (QAction* action : fileMenu->actions())
            action->setEnabled(false);
        Timer1->stop();
        Label1->hide();
        if (A0100.isEmpty())
            m_store.createNewPerson();
    } else if (FormWorkState == kPersonalMode) {
        // Replaces whatever the caller put into DwNo before the window was shown.
        DwNo = kPersonalUnit;
        Timer1->start();
        Label1->setText(clockText());
    }
}

// The tag decides first: without a field name the control stands for a whole set, either a grid
// for the parts or a memo read from the definition's memoField. Grids are prepared and combo lists
// filled even when the set has no rows, so a new person can be edited.
void ApplicantEditor::showValue(QWidget* control, const BindingTag& tag, db::Recordset& rows, bool hasRows)
{
    if (tag.fieldName.isEmpty()) {
        const ControlDef def = m_definitions.value(control);
        if (def.kind == ControlDef::Kind::Grid) {
            grid::SpreadGrid* grid = fpSpread.value(def.index);
            for (const auto& part : m_parts)
                part->prepareGrid(def.index, grid, tag);
            if (hasRows) {
                for (const auto& part : m_parts) {
                    // Each part starts at the first row, since the part before it may have moved
                    // the shared cursor.
                    rows.moveFirst();
                    part->loadGrid(def.index, grid, rows);
                }
            }
        } else if (hasRows && !def.memoField.isEmpty()) {
            showMemo(control, rows.value(def.memoField));
        }
        return;
    }
    // A memo bound to one field of its set ("A009:C0907:").
    if (m_definitions.value(control).kind == ControlDef::Kind::Memo) {
        if (hasRows)
            showMemo(control, rows.value(tag.fieldName));
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        fillCombo(combo, tag);
        if (rows.isOpen() && hasRows)
            selectComboCode(combo, startup::FieldText(tag.fieldName, rows));
        return;
    }
    RecordEditorWindow::showValue(control, tag, rows, hasRows);
}

void ApplicantEditor::showMemo(QWidget* control, const QVariant& stored)
{
    const QString text = stored.isNull() ? QString() : stored.toString();
    if (auto* memo = qobject_cast<ui::LimitedTextEdit*>(control))
        memo->setStoredText(text);
    else if (auto* box = qobject_cast<QLineEdit*>(control))
        box->setText(text);
}

// Items read "code:description", so code 01 becomes "01:" followed by its text. selectComboCode
// and Combo1_Validate cut the code off at the first colon, so the format must change in all three
// places or in none.
void ApplicantEditor::fillCombo(QComboBox* combo, const BindingTag& tag)
{
    combo->clear();
    const QList<CodeTableSnapshot::Code> codes = m_codes.codes(tag.third);
    if (!codes.isEmpty()) {
        // The blank item lets the user clear the field; Combo1_Validate turns it into a null
        // value.
        combo->addItem(QString());
        for (const CodeTableSnapshot::Code& code : codes)
            combo->addItem(code.first + QLatin1Char(':') + code.second);
    }
    // QComboBox selects the first item added to an empty list; this undoes it.
    combo->setCurrentIndex(-1);
}

void ApplicantEditor::selectComboCode(QComboBox* combo, const QString& code)
{
    combo->setCurrentIndex(-1);
    if (code.isEmpty())
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (sameName(combo->itemText(i).section(QLatin1Char(':'), 0, 0), code)) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void ApplicantEditor::AutoColWidth(grid::SpreadGrid* grid)
{
    if (grid)
        grid->fitColumnWidths();
}

// --- field boxes --------------------------------------------------------------------------------

bool ApplicantEditor::Text1_Validate(int index)
{
    QLineEdit* box = Text1.value(index);
    if (!box)
        return true;
    const BindingTag tag = BindingTag::of(box);
    if (index == kUnitBox) {
        // The box shows the unit's name; only personal mode has a unit table of its own to rewrite,
        // and no mode writes the name into the person's unit code.
        if (FormWorkState == kPersonalMode && !isSaved(box, box->text())) {
            try {
                // markSaved follows the rewrite, so if that throws, the text still counts as
                // unsaved and the next leave tries again.
                m_store.rewriteUnitTable(box->text().trimmed());
                markSaved(box, box->text());
            } catch (...) {
                ui::reportException(std::current_exception());
            }
        }
        return true;
    }
    return checkAndSaveFieldBox(box);
}

// --- code fields and the combo box -----------------------------------------------------------------

bool ApplicantEditor::Combo1_Validate(int index)
{
    QComboBox* combo = Combo1.value(index);
    if (!combo)
        return true;
    const BindingTag tag = BindingTag::of(combo);
    const QString text = combo->currentText();
    if (isSaved(combo, text))
        return true;
    QVariant value;
    if (!text.trimmed().isEmpty()) {
        // Choosing "011:text" gives the code "011". If IsLeafCode accepts it, 011 is saved and the
        // whole item text is marked as saved, so leaving again writes nothing.
        const QString code = text.section(QLatin1Char(':'), 0, 0);
        bool leaf = true;
        try {
            leaf = startup::IsLeafCode(m_session.MainConnection, BindingTag::textOf(combo), code);
        } catch (...) {
            ui::reportException(std::current_exception());
            // When the check itself fails, the box returns to the stored code and the user may
            // move on; returning false would hold them in a box that cannot be checked.
            showStoredValue(combo, tag);
            return true;
        }
        if (!leaf) {
            ui::message(QStringLiteral("请输入最底层代码信息！"), QStringLiteral("提示"),
                        ui::Icon::Information);
            return false;
        }
        value = code;
    }
    if (saveReporting(combo, tag, value))
        markSaved(combo, text);
    return true;
}

void ApplicantEditor::SaveBoundValue(const QString& setId, const QString& fieldName, const QVariant& value)
{
    m_store.saveField(setId, fieldName, value);
}

void ApplicantEditor::showStoredValue(QWidget* control, const BindingTag& tag)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo) {
        RecordEditorWindow::showStoredValue(control, tag);
        return;
    }
    QVariant stored;
    try {
        stored = m_store.storedValue(tag.setId, tag.fieldName);
    } catch (...) {
        // The database cannot tell either; the box shows nothing rather than a guess.
    }
    selectComboCode(combo, stored.isNull() ? QString() : stored.toString().trimmed());
}

// --- pages, clock, menus ------------------------------------------------------------------------

void ApplicantEditor::SSTab1_Click()
{
    m_store.releaseEditSet();
    for (const auto& part : m_parts)
        part->pageChanged(SSTab1->currentIndex());
}

void ApplicantEditor::Command1_Click()
{
    SSTab1->setCurrentIndex(0);
}

void ApplicantEditor::Command2_Click()
{
    SSTab1->setCurrentIndex(std::max(0, SSTab1->currentIndex() - 1));
}

// From page index 2 this gives 3, and from 3 it stays at 3. kLastPage must be kept in step with
// the number of configured pages.
void ApplicantEditor::Command3_Click()
{
    SSTab1->setCurrentIndex(std::min(kLastPage, SSTab1->currentIndex() + 1));
}

void ApplicantEditor::Command4_Click()
{
    SSTab1->setCurrentIndex(kLastPage);
}

void ApplicantEditor::Timer1_Timer()
{
    Label1->setText(clockText());
}

void ApplicantEditor::resizeEvent(QResizeEvent* event)
{
    RecordEditorWindow::resizeEvent(event);
    Form_Resize();
}

// PicBar is in no layout, so it is placed by hand. In a 900 by 680 window the 380 by 90 panel gets
// x = (900 - 380) / 2 = 260 and y = (680 - 90) / 2 - 53 = 242.
void ApplicantEditor::Form_Resize()
{
    PicBar->move((width() - PicBar->width()) / 2, (height() - PicBar->height()) / 2 - kPanelLift);
    PicBar->raise();
}

// Pending edits are committed before the hook runs, so it works on stored data; a refused commit
// cancels the sending.
void ApplicantEditor::mnu_SendData_Click()
{
    if (sendHook() && commitPendingEdits())
        sendHook()(*this);
}

void ApplicantEditor::mnu_SetUserPwd_Click()
{
    startup::Frm_UserManage dialog(m_session, this);
    ui::runDialog(dialog);
}

void ApplicantEditor::mnu_Exit_Click()
{
    close();
}

void ApplicantEditor::mnu_Print_Click()
{
    if (printHook() && commitPendingEdits())
        printHook()(*this);
}

// --- closing ------------------------------------------------------------------------------------

bool ApplicantEditor::Form_QueryUnload()
{
    // Parts are asked in turn and the first refusal ends the loop, so later ones are not asked.
    for (const auto& part : m_parts) {
        // Starts as true, so a check that ends without an answer does not hold the window open.
        bool mayClose = true;
        guarded([&] { mayClose = part->queryUnload(); });
        if (!mayClose)
            return false;
    }
    return true;
}

void ApplicantEditor::unloadOwn()
{
    Timer1->stop();
    for (const auto& part : m_parts)
        guarded([&] { part->unload(); });
}

} // namespace zcps::records
