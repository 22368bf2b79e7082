/*
 * Builds the judge editor window from the configured pages and connects its controls to the code
 * that loads, checks and saves. buildLayout turns each ControlDef into a field box, a code box or
 * a grid and registers it in the inherited m_boundControls and m_definitions. Work on the grid's
 * rows is handed to JudgeEditorGrid, which is made from grid 0 and so needs the finished layout.
 * For loading, prepareLoad creates the person when A0100 is empty and loadOwnControl fills the
 * grid. Closing depends on the answer of the required-field check.
 */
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
using ui::guarded;

// Text1 index of the unit's box, which prepareLoad disables and Text1_Validate passes without
// checking.
constexpr int kUnitBox = 21;
// Counts label and box pairs, so a form row takes twice as many layout columns.
constexpr int kFieldsPerRow = 2;
// Used as the action's object name and as its data; Toolbar1_ButtonClick compares the data, so the
// caption can change freely.
const QString kExitKey = QStringLiteral("Exit");

// A free function, because the base class needs the validator in the initializer list, before this
// window's own members exist.
FieldValidator judgeValidator()
{
    FieldValidator validator({}, false);
    validator.setJudgeRules(true);
    return validator;
}

} // namespace

Frm_Hzb_Syndic::Frm_Hzb_Syndic(Session& session, QWidget* parent)
    : RecordEditorWindow(session, judgeEditorConfig(), judgeValidator(), parent)
{
    // The layout comes first because JudgeEditorGrid is built on grid 0 and its binding tag.
    // Signals are connected last, when m_grid is there for the button handlers.
    buildLayout();
    m_grid = std::make_unique<JudgeEditorGrid>(session, *this, m_store, fpSpread.value(0),
                                               BindingTag::of(fpSpread.value(0)).setId, this);
    wireControls();
}

// Defaulted here and not in the header, because unique_ptr needs the complete JudgeEditorGrid type
// to delete it.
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
    // As the layout's menu bar the toolbar sits along the top edge, outside the content margins.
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
        // Counts boxes only, so a grid among the controls leaves no gap in the form.
        int cell = 0;
        for (const ControlDef& def : page.controls) {
            if (def.kind == Kind::Grid)
                addGrid(frame, def);
            else
                addBox(frame, form, cell++, def);
        }
        // A page with just a grid needs no form, and deleting it also takes it out of pageLayout.
        // On a page with boxes the stretch keeps the rows together at the top.
        if (form->isEmpty())
            delete form;
        else
            pageLayout->addStretch(1);
    }
    Frame1 = SSTab1->widget(0);
    Frame2 = SSTab1->widget(1);

    // Tab order follows the order in which the controls were configured, across both boxes and
    // grid. Controls without focus, such as locked boxes, are left out of the chain.
    QWidget* previous = nullptr;
    for (QWidget* control : std::as_const(m_boundControls)) {
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    // The buttons come after the bound controls, in ascending index, since QMap iterates by key.
    for (QPushButton* button : std::as_const(CommandA011)) {
        if (previous)
            QWidget::setTabOrder(previous, button);
        previous = button;
    }
    resize(820, 560);
}

void Frm_Hzb_Syndic::addBox(QWidget* page, QGridLayout* form, int cell, const ControlDef& def)
{
    // Each pair takes two layout columns. With two pairs per row, cell 5 gives row 2 and column 2:
    // the label goes into column 2 and the box into column 3.
    const int row = cell / kFieldsPerRow;
    const int column = (cell % kFieldsPerRow) * 2;
    auto* label = new QLabel(def.label, page);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* box = new QLineEdit(page);
    box->setObjectName(def.objectName());
    BindingTag::set(box, def.tag);
    ui::setTypingLimit(box, def.maxLength);
    // Code boxes and field boxes live in separate maps, so the same index can occur in both
    // without a clash.
    if (def.kind == Kind::CodeBox) {
        // Codes come from the picker only; the box shows the description.
        box->setReadOnly(true);
        Text2.insert(def.index, box);
    } else {
        Text1.insert(def.index, box);
    }
    // The NoFocus policy set here is what buildLayout looks at when it skips a control in the tab
    // order.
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
    // Relies on buildLayout having given the page its layout before the controls are added.
    page->layout()->addWidget(Frame3);
    auto* layout = new QVBoxLayout(Frame3);

    // Designed with one column per heading and no rows.
    auto* grid = new grid::SpreadGrid(Frame3);
    grid->setObjectName(def.objectName());
    BindingTag::set(grid, def.tag);
    grid->setMaxCols(int(def.headers.size()));
    grid->setMaxRows(0);
    // Grid columns count from 1, the heading list from 0.
    for (int c = 1; c <= def.headers.size(); ++c)
        grid->setColumnHeading(c, def.headers.at(c - 1));
    // The year narrow, the work done wide.
    const QList<double> widths{8, 48, 28};
    // Stops at the shorter list: two headings take the widths 8 and 48, and a fourth heading would
    // keep the grid's default width.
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
        // Keyed by the configured index, which wireControls passes on as the command number.
        CommandA011.insert(b.index, button);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
}

void Frm_Hzb_Syndic::wireControls()
{
    wireBoxes();
    for (auto it = CommandA011.cbegin(); it != CommandA011.cend(); ++it) {
        // Copied into the lambda by value, because the iterator has moved on by the time a button
        // is clicked.
        const int index = it.key();
        connect(it.value(), &QPushButton::clicked, this, [this, index] { CommandA011_Click(index); });
    }
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* action) { Toolbar1_ButtonClick(action->data().toString()); });
}

// --- load ---------------------------------------------------------------------------------------

void Frm_Hzb_Syndic::prepareLoad()
{
    // The configuration has to define a field box with this index.
    Text1.value(kUnitBox)->setEnabled(false);
    // A new judge's row exists from now on, whatever the user does next.
    if (A0100.isEmpty())
        m_store.createNewPerson();
}

bool Frm_Hzb_Syndic::loadOwnControl(QWidget* control, const BindingTag&)
{
    // False tells the caller that the control was not handled here.
    if (control != fpSpread.value(0))
        return false;
    // The grid is prepared before its rows are loaded into it.
    m_grid->prepare();
    m_grid->load();
    return true;
}

// --- field boxes and code boxes -------------------------------------------------------------------

bool Frm_Hzb_Syndic::Text1_Validate(int index)
{
    QLineEdit* box = Text1.value(index);
    // The unit box shows the unit's name and is never edited here.
    if (!box || index == kUnitBox)
        return true;
    return checkAndSaveFieldBox(box);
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
    // close() sends a close event, so the toolbar takes the same way out as the window's own close
    // button.
    if (key == kExitKey)
        close();
}

// --- closing ------------------------------------------------------------------------------------

bool Frm_Hzb_Syndic::Form_QueryUnload()
{
    // An exception in the check skips the assignment, so if guarded returns after one, the answer
    // is still true and the window may close.
    bool mayClose = true;
    guarded([&] { mayClose = CheckRequiredBasicFields(); });
    return mayClose;
}

bool Frm_Hzb_Syndic::CheckRequiredBasicFields()
{
    JudgeEditorExitCheck check(m_session, m_boundControls);
    // The form and the person's key must be set before the check is run.
    check.UForm = this;
    check.UA0100 = A0100;
    QList<QWidget*> codeBoxes;
    for (QLineEdit* box : std::as_const(Text2))
        codeBoxes << box;
    return check.CheckRequiredBasicFields(codeBoxes);
}

} // namespace zcps::records
