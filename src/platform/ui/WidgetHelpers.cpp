/*
 * Adds behaviour to plain Qt widgets from outside, without subclassing them, and builds a few
 * recurring window layouts. The keyboard, focus and placing helpers work through event filters
 * that are children of the widget they watch, so they live no longer than it does. The typing
 * limit is kept in a dynamic property on the line edit itself, which setTypingLimit writes and
 * showWhole and the edit handler read. The layout helpers hand their widgets to Qt parents, which
 * then own them.
 */
#include "ui/WidgetHelpers.h"

#include <algorithm>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zcps::ui {

namespace {

// Name of the dynamic property holding a box's limit. Its mere presence also tells setTypingLimit
// that the edit handler is already connected.
constexpr const char* kTypingLimit = "zcps_typingLimit";

// QWidget::focusNextPrevChild is protected. Asked of the window, it moves along the tab chain from
// the focus widget, also where the box itself keeps Tab (a text edit would insert it).
struct FocusAccess : QWidget
{
    using QWidget::focusNextPrevChild;
};

void moveFocusOn(QWidget* box)
{
    // The using declaration makes the protected member nameable, yet its pointer keeps the type of
    // a QWidget member. It can therefore be called on any window without casting that to
    // FocusAccess.
    QWidget* window = box->window();
    (window->*&FocusAccess::focusNextPrevChild)(true);
}

class EnterAsTabFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The keypad's Enter arrives with KeypadModifier set, so that bit is masked out.
        // Shift+Enter or Ctrl+Enter still reaches the box.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (auto* widget = qobject_cast<QWidget*>(watched))
            moveFocusOn(widget);
        // Returning true ends the event here, which keeps a line break out of a text edit and the
        // key away from the dialog.
        return true;
    }
};

template <typename Box> class SelectAllOnFocusFilter : public QObject
{
public:
    explicit SelectAllOnFocusFilter(Box* box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        m_box->selectAll();
        // The click that brought the focus places the cursor after this; select again once it has.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
            // The lambda captures the box and not this filter. With the box as the timer's
            // context, the call is dropped if the box is destroyed first.
            Box* box = m_box;
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        // The box must still handle the focus event itself, to show its cursor for instance.
        return false;
    }

private:
    Box* m_box;
};

template <typename Box> void installSelectAll(Box* box)
{
    if (box)
        box->installEventFilter(new SelectAllOnFocusFilter<Box>(box));
}

// Places its window once, when it is first shown: a window shown again stays where the user put it.
class CentreWhenShown : public QObject
{
public:
    CentreWhenShown(QWidget* window, QWidget* owner) : QObject(window), m_owner(owner) {}

    void setOwner(QWidget* owner) { m_owner = owner; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the window is mapped, with its size already laid out.
        if (event->type() == QEvent::Show && watched == parent()) {
            centre(static_cast<QWidget*>(watched));
            watched->removeEventFilter(this);
            // The filter is still running its own eventFilter, so it may only be deleted once
            // control is back in the event loop.
            deleteLater();
        }
        return false;
    }

private:
    void centre(QWidget* window) const
    {
        // The owner is held by a QPointer: one destroyed before the window shows reads as null,
        // and the screen is used instead.
        const QWidget* owner = m_owner ? m_owner->window() : nullptr;
        const bool overOwner = owner && owner->isVisible() && !owner->isMinimized();
        const QScreen* screen = overOwner ? owner->screen() : window->screen();
        if (!screen)
            return;
        const QRect available = screen->availableGeometry();
        QRect frame = window->frameGeometry();
        frame.moveCenter(overOwner ? owner->frameGeometry().center() : available.center());
        // Never off the screen's edge, where the title bar could not be reached.
        frame.moveLeft(
            std::max(available.left(), std::min(frame.left(), available.right() - frame.width() + 1)));
        // QRect's bottom and right are inclusive, hence the + 1. On an available height of 0 to
        // 1079 a frame 600 high starts at 480 at the lowest. For a frame taller than the screen
        // the inner value falls above the top, and the outer max brings it back, so the title bar
        // wins over the lower edge.
        frame.moveTop(
            std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height() + 1)));
        window->move(frame.topLeft());
    }

    QPointer<QWidget> m_owner;
};

} // namespace

void setTypingLimit(QLineEdit* box, int characters)
{
    if (!box)
        return;
    // Connected only on the first call; later calls merely change the number the handler reads.
    if (!box->property(kTypingLimit).isValid()) {
        // Once the user shortens a longer text shown whole, the limit holds again.
        QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
            // With a limit of 10 and a shown text of 15, deleting down to 12 lowers the maximum to
            // 12, and deleting down to 8 sets it to 10 again.
            const int limit = box->property(kTypingLimit).toInt();
            if (limit > 0)
                box->setMaxLength(std::max(limit, int(text.size())));
        });
    }
    // The limit has to be stored before showWhole, which reads it back from the property.
    box->setProperty(kTypingLimit, characters);
    showWhole(box, box->text());
}

void showWhole(QLineEdit* box, const QString& text)
{
    if (!box)
        return;
    // A box that never had a limit yields 0 here, the same as no limit.
    const int limit = box->property(kTypingLimit).toInt();
    constexpr int kNoLimit = 32767;
    // The maximum is raised before the text is set, because QLineEdit cuts a text to the maximum
    // in force. setText does not emit textEdited, so the handler above stays out of it.
    box->setMaxLength(limit > 0 ? std::max(limit, int(text.size())) : kNoLimit);
    box->setText(text);
}

void installEnterAsTab(QWidget* box)
{
    if (box)
        box->installEventFilter(new EnterAsTabFilter(box));
}

void installSelectAllOnFocus(QLineEdit* box)
{
    installSelectAll(box);
}

void installSelectAllOnFocus(QTextEdit* box)
{
    installSelectAll(box);
}

void installSelectAllOnFocus(QPlainTextEdit* box)
{
    installSelectAll(box);
}

void centreWhenShown(QWidget* window, QWidget* owner)
{
    if (!window)
        return;
    if (!owner)
        owner = window->parentWidget();
    // A window still waiting to be shown gets a new owner rather than a second filter, which would
    // place it twice. The class has no Q_OBJECT, so dynamic_cast is what recognises it.
    for (QObject* child : window->children()) {
        if (auto* placing = dynamic_cast<CentreWhenShown*>(child)) {
            placing->setOwner(owner);
            return;
        }
    }
    window->installEventFilter(new CentreWhenShown(window, owner));
}

void showMaximizedOnScreen(QWidget* window)
{
    // Without a window manager "maximized" means nothing: start on the whole available screen.
    if (const QScreen* screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
}

void makeTopmost(QWidget* window)
{
    if (!window)
        return;
    // Changing the flags hides a shown window; show it again where it was.
    const bool wasVisible = window->isVisible();
    // Position and size are read before the flag changes, as that can recreate the native window.
    const QPoint position = window->pos();
    const QSize size = window->size();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (wasVisible) {
        window->move(position);
        window->resize(size);
        window->show();
    }
}

QSplitter* makePaneSplitter(QWidget* parent, QWidget* left, QWidget* right, int leftWidth, int rightWidth)
{
    auto* splitter = new QSplitter(Qt::Horizontal, parent);
    splitter->setObjectName(QStringLiteral("VspBar"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // Stretch 0 against 1 gives extra width to the right pane; setSizes only sets the starting
    // widths.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({leftWidth, rightWidth});
    return splitter;
}

void stackWindowFrame(QWidget* window, QMenuBar* menuBar, QWidget* toolBar, QWidget* body,
                      QStatusBar* statusBar)
{
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);
    layout->addWidget(body, 1);
    layout->addWidget(statusBar);
}

SettingsDialogParts layOutSettingsDialog(QDialog* dialog, const char* frameName, QWidget* content)
{
    SettingsDialogParts parts;
    parts.frame = new QGroupBox(QStringLiteral("设  置"), dialog);
    parts.frame->setObjectName(QLatin1String(frameName));
    auto* frameLayout = new QVBoxLayout(parts.frame);
    frameLayout->addWidget(content);
    parts.save = new QPushButton(QStringLiteral("保存"), dialog);
    parts.save->setObjectName(QStringLiteral("SupBtnSave"));
    parts.giveUp = new QPushButton(QStringLiteral("返回"), dialog);
    parts.giveUp->setObjectName(QStringLiteral("SupBtnReturn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {parts.save, parts.giveUp}) {
        // In a dialog an auto-default button would be pressed by Enter in an input field. Only the
        // return button is connected here; what saving means is left to the caller, through the
        // returned parts.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(parts.frame, 1);
    layout->addLayout(buttons);
    QObject::connect(parts.giveUp, &QPushButton::clicked, dialog, &QDialog::reject);
    return parts;
}

} // namespace zcps::ui
