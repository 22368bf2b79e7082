/*
 * Covers a dialog's input while a job blocks the GUI thread. The constructor builds the panel
 * hidden, start() raises it and forces a paint, and stop() hides it and brings the input back to
 * the front. The movie exists only when its file was found at construction, so both calls test the
 * pointer first.
 */
#include "shell/maintenance/BusyPanel.h"

#include "app/Session.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

namespace zcps::shell {

BusyPanel::BusyPanel(const QString& caption, QWidget* input, QWidget* parent) : QFrame(parent), m_input(input)
{
    setObjectName(QStringLiteral("Frame8"));
    setFrameShape(QFrame::StyledPanel);
    // Without a filled background the input beneath would show through.
    setAutoFillBackground(true);

    m_animation = new QLabel(this);
    m_animation->setObjectName(QStringLiteral("Animation1"));
    m_animation->setAlignment(Qt::AlignCenter);
    const QString file = programPath(QStringLiteral("Filecopy.gif"));
    if (QFileInfo::exists(file)) {
        m_movie = new QMovie(file, {}, this);
        m_animation->setMovie(m_movie);
    }

    auto* title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("Label3"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    auto* working = new QLabel(QStringLiteral("正在工作......请等待"), this);
    working->setObjectName(QStringLiteral("Label4"));

    auto* texts = new QVBoxLayout;
    texts->addStretch();
    texts->addWidget(title);
    texts->addWidget(working);
    texts->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_animation);
    layout->addLayout(texts, 1);
    hide();
}

void BusyPanel::start()
{
    show();
    raise();
    if (m_movie)
        m_movie->start();
    // The job runs without returning to the event loop, so pending paints must be handled here;
    // leaving out user input keeps a click or key from being acted on before the job begins.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BusyPanel::stop()
{
    if (m_movie)
        m_movie->stop();
    hide();
    m_input->raise();
}

} // namespace zcps::shell
