/*
 * Builds the parts the backup and restore dialogs have in common and arranges them. Each maker
 * names its widget and hands it to the given parent, which owns it from then on.
 * layOutMaintenanceDialog comes last, because it needs the finished parts.
 */
#include "shell/maintenance/MaintenanceWidgets.h"

#include "shell/maintenance/BusyPanel.h"
#include "shell/maintenance/MaintenanceSupport.h"
#include "ui/Ui.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace zcps::shell {

QToolBar* makeButtonBar(QWidget* parent, const char* name, const QList<BarButton>& buttons)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    // A bar with a single button shows just the icon; with two or more, the caption stands beside
    // it.
    bar->setToolButtonStyle(buttons.size() > 1 ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    int n = 0;
    for (const BarButton& button : buttons) {
        QAction* action = bar->addAction(parent->style()->standardIcon(button.icon), button.caption);
        action->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(++n));
        // Copied because the lambda outlives the button list, which the dialogs pass as a
        // temporary. With parent as the context, the connection ends when parent is destroyed.
        const auto handler = button.handler;
        QObject::connect(action, &QAction::triggered, parent, [handler] { ui::guarded(handler); });
    }
    return bar;
}

QFrame* makeInputFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

QLineEdit* makePathBox(QFrame* frame, const char* name)
{
    auto* box = new QLineEdit(frame);
    box->setObjectName(QString::fromLatin1(name));
    // Disabling stops typing, but setText still works and emits textChanged, on which Frm_Backup's
    // folder rule depends.
    box->setEnabled(false);
    box->setMinimumWidth(360);
    return box;
}

QPlainTextEdit* makeServerPathNote(QWidget* parent, const char* name)
{
    auto* note = new QPlainTextEdit(parent);
    note->setObjectName(QString::fromLatin1(name));
    note->setReadOnly(true);
    note->setFocusPolicy(Qt::NoFocus);
    note->setPlainText(serverPathNote());
    // The note's text has six lines, blank ones included; the seventh leaves room for frame and
    // margins.
    note->setFixedHeight(note->fontMetrics().lineSpacing() * 7);
    return note;
}

void layOutMaintenanceDialog(QDialog* dialog, QToolBar* commands, QFrame* input, BusyPanel* busy,
                             const QList<QWidget*>& below)
{
    // The busy panel lies over the input while a job runs.
    auto* stack = new QGridLayout;
    stack->addWidget(input, 0, 0);
    // Sharing the cell gives both the same area; BusyPanel's raise() calls decide which one is on
    // top.
    stack->addWidget(busy, 0, 0);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(commands);
    layout->addLayout(stack);
    for (QWidget* widget : below)
        layout->addWidget(widget);
    layout->addStretch();
}

} // namespace zcps::shell
