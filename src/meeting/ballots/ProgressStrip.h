#pragma once

#include <QString>

class QFrame;
class QLabel;
class QProgressBar;
class QWidget;

namespace zcps::meeting {

// The framed strip that stands in for a window's content while a sheet or notice is built: a
// label over a progress bar (named Label5 and PBar), hidden until a build shows it.
QFrame* makeProgressStrip(QWidget* parent, const QString& text, QLabel*& label, QProgressBar*& bar);

} // namespace zcps::meeting
