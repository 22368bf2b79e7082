#include "records/Frm_Hzb_Syndic.h"

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "records/CodePicker.h"
#include "records/JudgeEditorConfig.h"
#include "records/JudgeEditorExitCheck.h"
#include "records/JudgeEditorGrid.h"
#include "startup/SharedData.h"
#include "ui/BusyCursor.h"
#include "ui/LeaveValidator.h"
#include "ui/Ui.h"
#include "ui/WidgetHelpers.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::records {

namespace {

using Kind = ControlDef::Kind;

constexpr int kUnitBox = 21;
constexpr int kFieldsPerRow = 2;
const QString kExitKey = QStringLiteral("Exit");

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

} // namespace

Frm_Hzb_Syndic::Frm_Hzb_Syndic(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_session(session), m_config(judgeEditorConfig()), m_store(session, m_config, *this),
      m_validator({}, false)
{
    m_validator.setJudgeRules(true);
    setObjectName(m_config.className);
    setWindowTitle(m_config.caption);
    PersonTypeID = m_config.personType;
    buildLayout();
    m_grid = std::make_unique<JudgeEditorGrid>(session, *this, m_store, fpSpread.value(0),
                                               BindingTag::of(fpSpread.value(0)).setId, this);
    wireControls();
}

Frm_Hzb_Syndic::~Frm_Hzb_Syndic() = default;

// --- layout -------------------------------------------------------------------------------------

void Frm_Hzb_Syndic::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    exitButton =
        Toolbar1->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("退出"));
    exitButton->setObjectName(kExitKey);
    exitButton->setData(kExitKey);
    layout->setMenuBar(Toolbar1);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1, 1);

    for (const PageDef& page : m_config.pages) {
        auto* frame = new QWidget;
        frame->setObjectName(page.frameName);
        SSTab1->addTab(frame, page.caption);
        auto* form = new QGridLayout;
        auto* pageLayout = new QVBoxLayout(frame);
        pageLayout->addLayout(form);
        int cell = 0;
        for (const ControlDef& def : page.controls) {
            if (def.kind == Kind::Grid)
                addGrid(frame, def);
            else
                addBox(frame, form, cell++, def);
        }
        if (form->isEmpty())
            delete form;
        else
            pageLayout->addStretch(1);
    }
    Frame1 = SSTab1->widget(0);
    Frame2 = SSTab1->widget(1);

    QWidget* previous = nullptr;
    for (QWidget* control : std::as_const(m_boundControls)) {
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    for (QPushButton* button : std::as_const(CommandA011)) {
        if (previous)
            QWidget::setTabOrder(previous, button);
        previous = button;
    }
    resize(820, 560);
}

void Frm_Hzb_Syndic::addBox(QWidget* page, QGridLayout* form, int cell, const ControlDef& def)
{
    const int row = cell / kFieldsPerRow;
    const int column = (cell % kFieldsPerRow) * 2;
    auto* label = new QLabel(def.label, page);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* box = new QLineEdit(page);
    box->setObjectName(def.objectName());
    BindingTag::set(box, def.tag);
    if (def.maxLength > 0)
        box->setMaxLength(def.maxLength);
    if (def.kind == Kind::CodeBox) {
        // Codes come from the picker only; the box shows the description.
        box->setReadOnly(true);
        Text2.insert(def.index, box);
    } else {
        Text1.insert(def.index, box);
    }
    if (def.locked) {
        box->setReadOnly(true);
        box->setEnabled(false);
        box->setFocusPolicy(Qt::NoFocus);
    }
    label->setBuddy(box);
    m_boundControls << box;
    m_definitions.insert(box, def);

    auto* holder = new QHBoxLayout;
    holder->addWidget(box, 1);
    if (!def.hint.isEmpty())
        holder->addWidget(new QLabel(def.hint, page));
    form->addWidget(label, row, column);
    form->addLayout(holder, row, column + 1);
}

void Frm_Hzb_Syndic::addGrid(QWidget* page, const ControlDef& def)
{
    Frame3 = new QGroupBox(def.label, page);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    page->layout()->addWidget(Frame3);
    auto* layout = new QVBoxLayout(Frame3);

    // Designed with one column per heading and no rows.
    auto* grid = new grid::SpreadGrid(Frame3);
    grid->setObjectName(def.objectName());
    BindingTag::set(grid, def.tag);
    grid->setMaxCols(int(def.headers.size()));
    grid->setMaxRows(0);
    for (int c = 1; c <= def.headers.size(); ++c)
        grid->setColumnHeading(c, def.headers.at(c - 1));
    // The year narrow, the work done wide.
    const QList<double> widths{8, 48, 28};
    for (int c = 1; c <= std::min(widths.size(), def.headers.size()); ++c)
        grid->setColumnWidth(c, widths.at(c - 1));
    layout->addWidget(grid, 1);
    fpSpread.insert(def.index, grid);
    m_boundControls << grid;
    m_definitions.insert(grid, def);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const ControlDef::Button& b : def.buttons) {
        auto* button = new QPushButton(b.caption, Frame3);
        button->setObjectName(QStringLiteral("%1_%2").arg(def.buttonArray).arg(b.index));
        // Enter in a box moves on; it must never press a button of the window.
        button->setAutoDefault(false);
        button->setDefault(false);
        CommandA011.insert(b.index, button);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
}

void Frm_Hzb_Syndic::wireControls()
{
    for (auto it = Text1.cbegin(); it != Text1.cend(); ++it) {
        const int index = it.key();
        if (index == kUnitBox)
            continue;
        ui::installSelectAllOnFocus(it.value());
        ui::installEnterAsTab(it.value());
        ui::LeaveValidator::install(it.value(), [this, index] { return Text1_Validate(index); });
    }
    for (QLineEdit* box : std::as_const(Text2)) {
        ui::installEnterAsTab(box);
        box->installEventFilter(this);
    }
    for (auto it = CommandA011.cbegin(); it != CommandA011.cend(); ++it) {
        const int index = it.key();
        connect(it.value(), &QPushButton::clicked, this, [this, index] { CommandA011_Click(index); });
    }
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* action) { Toolbar1_ButtonClick(action->data().toString()); });
}

// --- load ---------------------------------------------------------------------------------------

void Frm_Hzb_Syndic::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded)
        guarded([this] { Form_Load(); });
}

void Frm_Hzb_Syndic::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ui::BusyCursor busy;
    PersonTypeID = m_config.personType;
    CellCheckFailed = false;
    m_store.releaseEditSet();
    m_codes.load(m_session.MainConnection);

    Text1.value(kUnitBox)->setEnabled(false);
    // A new judge's row exists from now on, whatever the user does next.
    if (A0100.isEmpty())
        m_store.createNewPerson();

    db::Recordset rows;
    bool hasRows = false;
    for (QWidget* control : std::as_const(m_boundControls)) {
        if (auto* box = qobject_cast<QLineEdit*>(control))
            box->clear();
        const BindingTag tag = BindingTag::of(control);
        if (tag.isEmpty())
            continue;
        if (control == fpSpread.value(0)) {
            m_grid->prepare();
            m_grid->load();
            continue;
        }
        if (!sameName(tag.setId, CurrentSetID)) {
            rows.close();
            CurrentSetID = tag.setId;
            rows = m_store.openSetRows(tag.setId);
            hasRows = !rows.isEmpty();
        }
        showValue(control, tag, rows, hasRows);
    }
    CurrentSetID.clear();
    m_codes.clear();
}

void Frm_Hzb_Syndic::showValue(QWidget* control, const BindingTag& tag, const db::Recordset& rows,
                               bool hasRows)
{
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box || !hasRows || tag.fieldName.isEmpty())
        return;
    const QString stored = startup::FieldText(tag.fieldName, rows);
    if (m_definitions.value(control).kind == Kind::CodeBox)
        box->setText(stored.isEmpty() ? QString() : m_codes.description(tag.third, stored));
    else if (sameName(tag.fieldName, QStringLiteral("B0110")))
        box->setText(m_store.CodeDescription({}, stored, QStringLiteral("UN")));
    else
        box->setText(FieldValidator::shownText(tag, rows.value(tag.fieldName)));
}

// --- field boxes and code boxes -------------------------------------------------------------------

bool Frm_Hzb_Syndic::Text1_Validate(int index)
{
    QLineEdit* box = Text1.value(index);
    // The unit box shows the unit's name and is never edited here.
    if (!box || index == kUnitBox)
        return true;
    const BindingTag tag = BindingTag::of(box);
    const QString text = m_validator.clean(box->text());
    box->setText(text);
    if (const auto failure = m_validator.check(tag, text)) {
        ui::message(failure->text, failure->title, ui::Icon::Information);
        box->selectAll();
        return false;
    }
    save(box, tag, FieldValidator::storedValue(tag, text));
    return true;
}

bool Frm_Hzb_Syndic::eventFilter(QObject* watched, QEvent* event)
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
        if (key != Qt::Key_Delete && key != Qt::Key_Backspace)
            return false;
        guarded([&] { Text2_KeyDown(index, key); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Frm_Hzb_Syndic::Text2_DblClick(int index)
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
    save(box, tag, box->text().trimmed().isEmpty() ? QVariant() : QVariant(picked->code));
}

void Frm_Hzb_Syndic::Text2_KeyDown(int index, int key)
{
    QLineEdit* box = Text2.value(index);
    if (!box || (key != Qt::Key_Delete && key != Qt::Key_Backspace))
        return;
    box->clear();
    save(box, BindingTag::of(box), QVariant());
}

void Frm_Hzb_Syndic::save(QWidget* control, const BindingTag& tag, const QVariant& value)
{
    try {
        m_store.saveField(tag.setId, tag.fieldName, value);
    } catch (...) {
        ui::reportException(std::current_exception());
        showStoredValue(control, tag);
    }
}

void Frm_Hzb_Syndic::showStoredValue(QWidget* control, const BindingTag& tag)
{
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box)
        return;
    QString shown;
    try {
        const QVariant stored = m_store.storedValue(tag.setId, tag.fieldName);
        if (m_definitions.value(control).kind != Kind::CodeBox)
            shown = FieldValidator::shownText(tag, stored);
        else if (!stored.isNull() && !stored.toString().trimmed().isEmpty())
            shown = m_store.CodeDescription(tag.third, stored.toString().trimmed(), {});
    } catch (...) {
        // The database cannot tell either; the box shows nothing rather than a guess.
    }
    box->setText(shown);
}

QString Frm_Hzb_Syndic::EnsurePersonRecord()
{
    return m_store.EnsurePersonRecord();
}

// --- grid and toolbar ---------------------------------------------------------------------------

void Frm_Hzb_Syndic::CommandA011_Click(int index)
{
    // What was typed into a box is saved (or refused) before the grid works on the judge's rows.
    if (!ui::LeaveValidator::validateFocused(this))
        return;
    guarded([&] { m_grid->command(index); });
}

void Frm_Hzb_Syndic::Toolbar1_ButtonClick(const QString& key)
{
    if (key == kExitKey)
        close();
}

// --- closing ------------------------------------------------------------------------------------

void Frm_Hzb_Syndic::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the editor: only the close box and "退出" do, through the closing checks.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Frm_Hzb_Syndic::closeEvent(QCloseEvent* event)
{
    if (!m_unloaded && (!ui::LeaveValidator::validateFocused(this) || !Form_QueryUnload())) {
        event->ignore();
        return;
    }
    Form_Unload();
    QDialog::closeEvent(event);
}

bool Frm_Hzb_Syndic::Form_QueryUnload()
{
    bool mayClose = true;
    guarded([&] { mayClose = CheckRequiredBasicFields(); });
    return mayClose;
}

bool Frm_Hzb_Syndic::CheckRequiredBasicFields()
{
    JudgeEditorExitCheck check(m_session, m_boundControls);
    check.UForm = this;
    check.UA0100 = A0100;
    QList<QWidget*> codeBoxes;
    for (QLineEdit* box : std::as_const(Text2))
        codeBoxes << box;
    return check.CheckRequiredBasicFields(codeBoxes);
}

void Frm_Hzb_Syndic::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_store.releaseEditSet();
    ColumnDefs.clear();
    ColumnDef = {};
}

} // namespace zcps::records
