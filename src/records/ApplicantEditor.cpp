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

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Runs a handler at the event boundary: what escapes it is shown, and the window goes on.
template <typename Handler> void guarded(Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        ui::reportException(std::current_exception());
    }
}

QString clockText()
{
    return QStringLiteral("当前时间：") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

// A field box's text for a stored value, by its tag's value-type marker.
QString fieldBoxText(const QString& third, const QVariant& value)
{
    if (third == QLatin1String("#DATE#"))
        return dates::formatDate(value);
    if (third == QLatin1String("#DATE6#"))
        return dates::formatMonth(value);
    return value.isNull() ? QString() : value.toString().trimmed();
}

} // namespace

ApplicantEditor::ApplicantEditor(Session& session, const RecordEditorConfig& config, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_session(session), m_config(config), m_store(session, config, *this),
      m_validator(config.certificateLengths, config.stripLineBreaks)
{
    setObjectName(config.className);
    setWindowTitle(config.caption);
    PersonTypeID = config.personType;
    ApplicantEditorLayout::build(*this);
    wireControls();
    for (const Hook& install : partInstallers())
        install(*this);
}

ApplicantEditor::~ApplicantEditor() = default;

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

void ApplicantEditor::addPart(std::unique_ptr<EditorPart> part)
{
    m_parts.push_back(std::move(part));
}

void ApplicantEditor::wireControls()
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
    for (auto it = Combo1.cbegin(); it != Combo1.cend(); ++it) {
        const int index = it.key();
        ui::installEnterAsTab(it.value());
        ui::LeaveValidator::install(it.value(), [this, index] { return Combo1_Validate(index); });
    }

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

void ApplicantEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded)
        guarded([this] { Form_Load(); });
}

void ApplicantEditor::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ui::BusyCursor busy;
    PersonTypeID = m_config.personType;
    CellCheckFailed = false;
    m_store.releaseEditSet();
    m_codes.load(m_session.MainConnection);

    applyMode();
    m_store.openGridCodeList();

    db::Recordset rows;
    bool hasRows = false;
    for (QWidget* control : std::as_const(m_boundControls)) {
        if (auto* box = qobject_cast<QLineEdit*>(control))
            box->clear();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            memo->clear();
        const BindingTag tag = BindingTag::of(control);
        if (tag.isEmpty())
            continue;
        if (!sameName(tag.setId, CurrentSetID)) {
            rows.close();
            CurrentSetID = tag.setId;
            rows = m_store.openSetRows(tag.setId);
            hasRows = !rows.isEmpty();
            // Without a chosen person, the first set that has rows names the person.
            if (hasRows)
                A0100 = rows.text(QStringLiteral("A0100"));
        }
        showValue(control, m_definitions.value(control).kind, tag, rows, hasRows);
    }
    CurrentSetID.clear();
    m_codes.clear();
}

void ApplicantEditor::applyMode()
{
    if (FormWorkState == kManagementMode) {
        QLineEdit* unitBox = Text1.value(kUnitBox);
        unitBox->setReadOnly(true);
        unitBox->setEnabled(false);
        fileMenu->menuAction()->setVisible(false);
        for (QAction* action : fileMenu->actions())
            action->setEnabled(false);
        Timer1->stop();
        Label1->hide();
        if (A0100.isEmpty())
            m_store.createNewPerson();
    } else if (FormWorkState == kPersonalMode) {
        DwNo = kPersonalUnit;
        Timer1->start();
        Label1->setText(clockText());
    }
}

void ApplicantEditor::showValue(QWidget* control, Kind kind, const BindingTag& tag, db::Recordset& rows,
                                bool hasRows)
{
    auto* box = qobject_cast<QLineEdit*>(control);
    auto* memo = qobject_cast<QPlainTextEdit*>(control);
    const auto show = [&](const QString& text) {
        if (box)
            box->setText(text);
        else if (memo)
            memo->setPlainText(text);
    };
    const auto fieldText = [&](const QString& field) { return startup::FieldText(field, rows); };

    if (kind == Kind::CodeBox) {
        const QString code = hasRows ? fieldText(tag.fieldName) : QString();
        show(code.isEmpty() ? QString() : m_codes.description(tag.third, code));
    } else if (sameName(tag.fieldName, QStringLiteral("B0110"))) {
        if (hasRows)
            show(m_store.CodeDescription({}, fieldText(tag.fieldName), QStringLiteral("UN")));
    } else if (tag.fieldName.isEmpty()) {
        const ControlDef def = m_definitions.value(control);
        if (kind == Kind::Grid) {
            grid::SpreadGrid* grid = fpSpread.value(def.index);
            for (const auto& part : m_parts)
                part->prepareGrid(def.index, grid, tag);
            if (hasRows) {
                for (const auto& part : m_parts) {
                    rows.moveFirst();
                    part->loadGrid(def.index, grid, rows);
                }
            }
        } else if (hasRows && !def.memoField.isEmpty()) {
            show(rows.text(def.memoField));
        }
    } else if (kind == Kind::Combo) {
        auto* combo = qobject_cast<QComboBox*>(control);
        fillCombo(combo, tag);
        if (rows.isOpen() && hasRows)
            selectComboCode(combo, fieldText(tag.fieldName));
    } else if (hasRows) {
        show(fieldBoxText(tag.third, rows.value(tag.fieldName)));
    }
}

void ApplicantEditor::fillCombo(QComboBox* combo, const BindingTag& tag)
{
    combo->clear();
    const QList<CodeTableSnapshot::Code> codes = m_codes.codes(tag.third);
    if (!codes.isEmpty()) {
        combo->addItem(QString());
        for (const CodeTableSnapshot::Code& code : codes)
            combo->addItem(code.first + QLatin1Char(':') + code.second);
    }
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
        if (FormWorkState == kPersonalMode)
            guarded([&] { m_store.rewriteUnitTable(box->text().trimmed()); });
        return true;
    }

    const QString text = m_validator.clean(box->text());
    box->setText(text);
    if (const auto failure = m_validator.check(tag, text)) {
        ui::message(failure->text, failure->title, ui::Icon::Information);
        box->selectAll();
        return false;
    }
    saveReporting(box, tag, FieldValidator::storedValue(tag, text));
    return true;
}

QString ApplicantEditor::EnsurePersonRecord()
{
    return m_store.EnsurePersonRecord();
}

// --- code fields and the combo box -----------------------------------------------------------------

bool ApplicantEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonDblClick && event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    for (auto it = Text2.cbegin(); it != Text2.cend(); ++it) {
        if (it.value() != watched)
            continue;
        const int index = it.key();
        if (event->type() == QEvent::MouseButtonDblClick) {
            guarded([&] { Text2_DblClick(index); });
            return true;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            guarded([&] { Text2_KeyDown(index, key); });
            return true;
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void ApplicantEditor::Text2_DblClick(int index)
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
    const QVariant value = box->text().trimmed().isEmpty() ? QVariant() : QVariant(picked->code);
    saveReporting(box, tag, value);
}

void ApplicantEditor::Text2_KeyDown(int index, int key)
{
    QLineEdit* box = Text2.value(index);
    if (!box || (key != Qt::Key_Delete && key != Qt::Key_Backspace))
        return;
    box->clear();
    saveReporting(box, BindingTag::of(box), QVariant());
}

bool ApplicantEditor::Combo1_Validate(int index)
{
    QComboBox* combo = Combo1.value(index);
    if (!combo)
        return true;
    const BindingTag tag = BindingTag::of(combo);
    const QString text = combo->currentText();
    QVariant value;
    if (!text.trimmed().isEmpty()) {
        const QString code = text.section(QLatin1Char(':'), 0, 0);
        bool leaf = true;
        try {
            leaf = startup::IsLeafCode(m_session.MainConnection, BindingTag::textOf(combo), code);
        } catch (...) {
            ui::reportException(std::current_exception());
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
    saveReporting(combo, tag, value);
    return true;
}

void ApplicantEditor::SaveBoundValue(const QString& setId, const QString& fieldName, const QVariant& value)
{
    m_store.saveField(setId, fieldName, value);
}

void ApplicantEditor::saveReporting(QWidget* control, const BindingTag& tag, const QVariant& value)
{
    try {
        m_store.saveField(tag.setId, tag.fieldName, value);
    } catch (...) {
        ui::reportException(std::current_exception());
        showStoredValue(control, tag);
    }
}

void ApplicantEditor::showStoredValue(QWidget* control, const BindingTag& tag)
{
    QVariant stored;
    try {
        stored = m_store.storedValue(tag.setId, tag.fieldName);
    } catch (...) {
        // The database cannot tell either; the control shows nothing rather than a guess.
    }
    const Kind kind = m_definitions.value(control).kind;
    const QString code = stored.isNull() ? QString() : stored.toString().trimmed();
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        selectComboCode(combo, code);
        return;
    }
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box)
        return;
    if (kind != Kind::CodeBox) {
        box->setText(fieldBoxText(tag.third, stored));
        return;
    }
    QString description;
    if (!code.isEmpty()) {
        try {
            description = m_store.CodeDescription(tag.third, code, {});
        } catch (...) {
        }
    }
    box->setText(description);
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
    QDialog::resizeEvent(event);
    Form_Resize();
}

void ApplicantEditor::Form_Resize()
{
    PicBar->move((width() - PicBar->width()) / 2, (height() - PicBar->height()) / 2 - kPanelLift);
    PicBar->raise();
}

bool ApplicantEditor::commitFocusedBox()
{
    return ui::LeaveValidator::validateFocused(this);
}

void ApplicantEditor::mnu_SendData_Click()
{
    if (sendHook() && commitFocusedBox())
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
    if (printHook() && commitFocusedBox())
        printHook()(*this);
}

// --- closing ------------------------------------------------------------------------------------

void ApplicantEditor::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the editor: only the close box and "退出" do, through the exit checks.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ApplicantEditor::closeEvent(QCloseEvent* event)
{
    // What was typed into the box that has the focus is saved (or refused) before the window goes.
    if (!m_unloaded && (!commitFocusedBox() || !Form_QueryUnload())) {
        event->ignore();
        return;
    }
    Form_Unload();
    QDialog::closeEvent(event);
}

bool ApplicantEditor::Form_QueryUnload()
{
    for (const auto& part : m_parts) {
        bool mayClose = true;
        guarded([&] { mayClose = part->queryUnload(); });
        if (!mayClose)
            return false;
    }
    return true;
}

void ApplicantEditor::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    Timer1->stop();
    for (const auto& part : m_parts)
        guarded([&] { part->unload(); });
    m_store.releaseEditSet();
    GridCodeList.close();
    ColumnDefs.clear();
    ColumnDef = {};
}

} // namespace zcps::records
