/*
 * Creates the widgets of the applicant editor from its configuration: menus, one scrolling tab per
 * page, the navigation row, the clock timer and the hidden progress panel. For each page a
 * PageBuilder turns the control definitions, in their order, into labelled boxes, memos or grids,
 * stores them in the editor's members and registers them with their definitions. The builders
 * append to one shared focus list, which build finally turns into the tab order. Signals are not
 * connected here; the editor does that after build returns.
 */
#include "records/ApplicantEditorLayout.h"

#include "grid/SpreadGrid.h"
#include "records/ApplicantEditor.h"
#include "ui/LimitedTextEdit.h"
#include "ui/MenuShortcuts.h"
#include "ui/WidgetHelpers.h"

#include <functional>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zcps::records {

namespace {

using Kind = ControlDef::Kind;

constexpr int kFieldsPerRow = 2;
const QColor kCodeBoxColour(0, 255, 255);

QPushButton* makeButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter in a box moves on; it must never press a button of the window.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QAction* makeAction(QMenu* menu, const QString& name, const QString& caption,
                    const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

// Builds one page, keeping the boxes of consecutive rows in one grid (or in the group frame they
// belong to) and giving each memo and grid a frame of its own with its buttons beside it.
class PageBuilder
{
public:
    // The layout installs itself on the frame. The focus list is the caller's: it must outlive the
    // builder and carries the order on from page to page.
    PageBuilder(ApplicantEditor& editor, QWidget* frame, QList<QWidget*>& focusOrder)
        : m_editor(editor), m_frame(frame), m_layout(new QVBoxLayout(frame)), m_focusOrder(focusOrder)
    {}

    void add(const ControlDef& def)
    {
        switch (def.kind) {
        case Kind::FieldBox:
        case Kind::CodeBox:
        case Kind::Combo:
            addBox(def);
            break;
        case Kind::Memo:
            addMemo(def);
            break;
        case Kind::Grid:
            addGrid(def);
            break;
        }
    }

    // Call it after the last control: the stretch takes up spare height and keeps the controls at
    // the top.
    void finish() { m_layout->addStretch(1); }

private:
    // Returns the grid for the next box. The current one is kept while the frame caption stays the
    // same; a different caption, or a memo or grid in between, starts a new one with its cells
    // counted from 0. Captions "", "A", "A", "" give three grids, so the definitions of one group
    // must stand next to each other.
    QGridLayout* formFor(const QString& frameCaption)
    {
        if (m_form && frameCaption == m_formFrame)
            return m_form;
        QWidget* holder = m_frame;
        if (!frameCaption.isEmpty()) {
            auto* group = new QGroupBox(frameCaption, m_frame);
            m_layout->addWidget(group);
            holder = group;
        } else {
            holder = new QWidget(m_frame);
            m_layout->addWidget(holder);
        }
        m_form = new QGridLayout(holder);
        m_formFrame = frameCaption;
        m_cell = 0;
        return m_form;
    }

    void addBox(const ControlDef& def)
    {
        QGridLayout* form = formFor(def.frame);
        // Each field takes two columns, label and control. The fourth box has m_cell 3, so its row
        // is 3 / 2 = 1 and its label column is (3 % 2) * 2 = 2, with the control in column 3.
        const int row = m_cell / kFieldsPerRow;
        const int column = (m_cell % kFieldsPerRow) * 2;
        ++m_cell;
        QWidget* holder = form->parentWidget();

        auto* label = new QLabel(def.label, holder);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget* control = nullptr;
        if (def.kind == Kind::Combo) {
            auto* combo = new QComboBox(holder);
            combo->setEditable(false);
            m_editor.Combo1.insert(def.index, combo);
            control = combo;
        } else {
            auto* box = new QLineEdit(holder);
            ui::setTypingLimit(box, def.maxLength);
            if (def.kind == Kind::CodeBox) {
                // Codes come from the picker only; the box shows the description.
                box->setReadOnly(true);
                QPalette palette = box->palette();
                palette.setColor(QPalette::Base, kCodeBoxColour);
                box->setPalette(palette);
                m_editor.Text2.insert(def.index, box);
            } else {
                m_editor.Text1.insert(def.index, box);
            }
            // A locked box also drops out of the tab order: without a focus policy it fails the
            // test for m_focusOrder below. A code box that is merely read-only stays in it.
            if (def.locked) {
                box->setReadOnly(true);
                box->setEnabled(false);
                box->setFocusPolicy(Qt::NoFocus);
            }
            control = box;
        }
        control->setObjectName(def.objectName());
        BindingTag::set(control, def.tag);
        label->setBuddy(control);
        ApplicantEditorLayout::registerControl(m_editor, control, def);
        if (control->focusPolicy() != Qt::NoFocus)
            m_focusOrder << control;

        auto* cell = new QHBoxLayout;
        cell->addWidget(control, 1);
        if (!def.sideButton.isEmpty()) {
            auto* side = makeButton(QString(), def.sideButton, holder);
            side->setIcon(side->style()->standardIcon(QStyle::SP_DialogOpenButton));
            side->setIconSize(QSize(16, 16));
            side->setFixedSize(24, 22);
            m_editor.buttons.insert(def.sideButton, side);
            cell->addWidget(side);
        }
        if (!def.hint.isEmpty())
            cell->addWidget(new QLabel(def.hint, holder));
        form->addWidget(label, row, column);
        form->addLayout(cell, row, column + 1);
    }

    // A frame with its caption, the control, and the buttons stacked beside it.
    QGroupBox* addFramed(const ControlDef& def, const std::function<QWidget*(QWidget*)>& makeControl)
    {
        // Ends the running box grid, so that boxes defined after this control go below it and not
        // back into the grid above.
        m_form = nullptr;
        auto* group = new QGroupBox(def.label, m_frame);
        m_layout->addWidget(group);
        auto* row = new QHBoxLayout(group);
        QWidget* control = makeControl(group);
        control->setObjectName(def.objectName());
        BindingTag::set(control, def.tag);
        row->addWidget(control, 1);
        // addMemo and addGrid pick the new control up as the last bound one, so nothing else may
        // be registered after it in this method.
        ApplicantEditorLayout::registerControl(m_editor, control, def);
        m_focusOrder << control;

        auto* column = new QVBoxLayout;
        for (const ControlDef::Button& b : def.buttons) {
            // A negative index marks a single button that carries the bare name, such as
            // "Command5"; otherwise array "CommandA002" and index 1 give "CommandA002_1".
            const QString name =
                b.index < 0 ? def.buttonArray : QStringLiteral("%1_%2").arg(def.buttonArray).arg(b.index);
            QPushButton* button = makeButton(b.caption, name, group);
            m_editor.buttons.insert(name, button);
            column->addWidget(button);
            m_focusOrder << button;
        }
        column->addStretch(1);
        row->addLayout(column);
        return group;
    }

    void addMemo(const ControlDef& def)
    {
        addFramed(def, [&def](QWidget* parent) -> QWidget* {
            auto* memo = new ui::LimitedTextEdit(def.maxLength, parent);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            // Tab moves to the next control and is not typed into the memo.
            memo->setTabChangesFocus(true);
            memo->setMinimumHeight(90);
            return memo;
        });
        auto* memo = qobject_cast<QPlainTextEdit*>(m_editor.boundControls().last());
        // A memo with another name gets no member of its own; it is still loaded through its
        // registration.
        if (def.name == QLatin1String("Text17"))
            m_editor.Text17 = memo;
        else if (def.name == QLatin1String("Text117"))
            m_editor.Text117 = memo;
        else if (def.name == QLatin1String("Text3"))
            m_editor.Text3 = memo;
    }

    void addGrid(const ControlDef& def)
    {
        addFramed(def, [&def](QWidget* parent) -> QWidget* {
            // Designed with one column per caption and no rows; the set grid part does the rest.
            auto* grid = new grid::SpreadGrid(parent);
            grid->setMaxCols(int(def.headers.size()));
            grid->setMaxRows(0);
            // The grid counts its columns from 1, the caption list from 0.
            for (int c = 1; c <= def.headers.size(); ++c)
                grid->setColumnHeading(c, def.headers.at(c - 1));
            grid->setMinimumHeight(120);
            return grid;
        });
        m_editor.fpSpread.insert(def.index, qobject_cast<grid::SpreadGrid*>(m_editor.boundControls().last()));
    }

    ApplicantEditor& m_editor;
    QWidget* m_frame;
    QVBoxLayout* m_layout;
    QList<QWidget*>& m_focusOrder;
    QGridLayout* m_form = nullptr;
    QString m_formFrame;
    // The next free cell of m_form, counted row by row; formFor resets it with each new grid.
    int m_cell = 0;
};

// Management mode hides fileMenu and disables its actions, so an action added there is out of
// reach in that mode; one added to printMenu is not.
void buildMenus(ApplicantEditor& e)
{
    const MenuDef& m = e.config().menus;
    ui::menuShortcutsFirst();
    e.menuBar = new QMenuBar(&e);
    e.menuBar->setObjectName(QStringLiteral("menuBar"));

    e.fileMenu = e.menuBar->addMenu(m.fileCaption);
    e.fileMenu->setObjectName(m.fileMenu);
    e.fileMenu->menuAction()->setObjectName(m.fileMenu);
    e.mnu_SendData = makeAction(e.fileMenu, m.sendItem, m.sendCaption, QKeySequence(Qt::CTRL | Qt::Key_S));
    e.fileMenu->addSeparator()->setObjectName(m.firstSeparator);
    e.mnu_SetUserPwd =
        makeAction(e.fileMenu, m.accountItem, m.accountCaption, QKeySequence(Qt::CTRL | Qt::Key_U));
    e.fileMenu->addSeparator()->setObjectName(m.secondSeparator);
    e.mnu_Exit = makeAction(e.fileMenu, m.exitItem, m.exitCaption, QKeySequence(Qt::CTRL | Qt::Key_E));

    e.printMenu = e.menuBar->addMenu(m.printCaption);
    e.printMenu->setObjectName(m.printMenu);
    e.printMenu->menuAction()->setObjectName(m.printMenu);
    e.printItem =
        makeAction(e.printMenu, m.printItem, m.printItemCaption, QKeySequence(Qt::CTRL | Qt::Key_P));
}

// The panel is a child of the window but in no layout; Form_Resize centres it from its fixed size.
// The filled background covers the pages behind it.
void buildProgressPanel(ApplicantEditor& e)
{
    e.PicBar = new QFrame(&e);
    e.PicBar->setObjectName(QStringLiteral("PicBar"));
    e.PicBar->setFrameShape(QFrame::Panel);
    e.PicBar->setFrameShadow(QFrame::Raised);
    e.PicBar->setAutoFillBackground(true);
    e.PicBar->setFixedSize(380, 90);
    auto* layout = new QGridLayout(e.PicBar);
    e.Image1 = new QLabel(e.PicBar);
    e.Image1->setObjectName(QStringLiteral("Image1"));
    e.Image1->setPixmap(e.style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    e.Label58 = new QLabel(QStringLiteral("正在生成一览表，请稍候......"), e.PicBar);
    e.Label58->setObjectName(QStringLiteral("Label58"));
    e.PBar = new QProgressBar(e.PicBar);
    e.PBar->setObjectName(QStringLiteral("PBar"));
    layout->addWidget(e.Image1, 0, 0, 2, 1);
    layout->addWidget(e.Label58, 0, 1);
    layout->addWidget(e.PBar, 1, 1);
    e.PicBar->hide();
}

} // namespace

// PageBuilder is no friend of the editor, so it fills the editor's lists through this method. Both
// entries belong together: the list holds the controls, the map tells showValue their kind, and a
// control missing from the map would get a default definition.
void ApplicantEditorLayout::registerControl(ApplicantEditor& editor, QWidget* control, const ControlDef& def)
{
    editor.m_boundControls << control;
    editor.m_definitions.insert(control, def);
}

void ApplicantEditorLayout::build(ApplicantEditor& e)
{
    auto* layout = new QVBoxLayout(&e);
    buildMenus(e);
    layout->setMenuBar(e.menuBar);

    e.Picture1 = new QWidget(&e);
    e.Picture1->setObjectName(QStringLiteral("Picture1"));
    layout->addWidget(e.Picture1, 1);
    auto* pictureLayout = new QVBoxLayout(e.Picture1);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    e.SSTab1 = new QTabWidget(e.Picture1);
    e.SSTab1->setObjectName(QStringLiteral("SSTab1"));
    pictureLayout->addWidget(e.SSTab1);

    QList<QWidget*> focusOrder;
    for (const PageDef& page : e.config().pages) {
        // The page is placed first, so every control is created inside the window it stays in.
        auto* scroll = new QScrollArea;
        // Lets the frame follow the size of the scroll area; without it the page would keep its
        // own size.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        e.SSTab1->addTab(scroll, page.caption);
        auto* frame = new QWidget;
        frame->setObjectName(page.frameName);
        scroll->setWidget(frame);
        e.pageFrames << frame;
        PageBuilder builder(e, frame, focusOrder);
        for (const ControlDef& def : page.controls)
            builder.add(def);
        builder.finish();
    }

    auto* bottom = new QHBoxLayout;
    e.Label1 = new QLabel(&e);
    e.Label1->setObjectName(QStringLiteral("Label1"));
    bottom->addWidget(e.Label1);
    bottom->addStretch(1);
    e.Command1 = makeButton(QStringLiteral("第一页"), QStringLiteral("Command1"), &e);
    e.Command2 = makeButton(QStringLiteral("上一页"), QStringLiteral("Command2"), &e);
    e.Command3 = makeButton(QStringLiteral("下一页"), QStringLiteral("Command3"), &e);
    e.Command4 = makeButton(QStringLiteral("最后一页"), QStringLiteral("Command4"), &e);
    // Added after the pages, so Tab reaches these buttons behind the last page's controls.
    for (QPushButton* b : {e.Command1, e.Command2, e.Command3, e.Command4}) {
        bottom->addWidget(b);
        focusOrder << b;
    }
    layout->addLayout(bottom);

    // Only created here: applyMode starts it in personal mode, and it then fires every 1000 ms.
    e.Timer1 = new QTimer(&e);
    e.Timer1->setObjectName(QStringLiteral("Timer1"));
    e.Timer1->setInterval(1000);

    buildProgressPanel(e);

    // Links neighbours in pairs, so three entries take two calls and fewer than two take none.
    // This must wait until the widgets are in the window, since setTabOrder works only within one
    // window.
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        QWidget::setTabOrder(focusOrder.at(i - 1), focusOrder.at(i));

    e.resize(900, 680);
}

} // namespace zcps::records
