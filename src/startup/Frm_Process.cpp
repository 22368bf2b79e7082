/*
 * Shows the progress of a job that runs on the interface thread. The job gives the range through
 * SetMaxValue and then reports each step through SetValue, which also processes pending events so
 * that the box repaints.
 */
#include "startup/Frm_Process.h"

#include "ui/WidgetHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace zcps::startup {

Frm_Process::Frm_Process(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Frm_Process"));
    setWindowTitle(QStringLiteral("Form1"));
    Label1 = new QLabel(QStringLiteral("正在处理中.............."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Probar = new QProgressBar(this);
    Probar->setObjectName(QStringLiteral("Probar"));
    Probar->setMinimum(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Probar);
    resize(400, sizeHint().height());
    ui::makeTopmost(this);
}

void Frm_Process::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show centres the box; hiding and showing it again keeps its place.
    if (m_placed)
        return;
    m_placed = true;
    // Centred on the screen, wherever its caller's window stands.
    if (const QScreen* screen = this->screen()) {
        // The frame includes the title bar, so the whole window is centred, not just its contents.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Frm_Process::SetMaxValue(int maximum)
{
    m_max = maximum;
    Probar->setMaximum(maximum);
}

void Frm_Process::SetValue(int value)
{
    m_value = value;
    // User input stays queued while events are processed, so a click can't start another command
    // in the middle of the job. Timers and other events still run.
    Probar->setValue(value);
    // Long jobs run on the interface thread: let the box repaint between steps.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace zcps::startup
