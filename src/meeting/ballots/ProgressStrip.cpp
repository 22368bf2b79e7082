/*
 * Builds a hidden framed strip with a label above a progress bar and hands both back through the
 * reference parameters; the strip owns them, so the caller's pointers are good only while the
 * strip lives.
 */
#include "meeting/ballots/ProgressStrip.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zcps::meeting {

QFrame* makeProgressStrip(QWidget* parent, const QString& text, QLabel*& label, QProgressBar*& bar)
{
    auto* strip = new QFrame(parent);
    strip->setObjectName(QStringLiteral("PicBar"));
    strip->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(strip);
    label = new QLabel(text, strip);
    label->setObjectName(QStringLiteral("Label5"));
    bar = new QProgressBar(strip);
    bar->setObjectName(QStringLiteral("PBar"));
    layout->addWidget(label);
    layout->addWidget(bar);
    strip->setFixedWidth(360);
    strip->hide();
    return strip;
}

} // namespace zcps::meeting
