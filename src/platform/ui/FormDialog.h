#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The small data-entry dialogs (account, code item, code set) are built the same way.
namespace zcps::ui {

// A data-entry box: selects its whole text on focus, and Enter moves on like Tab.
[[nodiscard]] QLineEdit* makeEntryBox(QWidget* parent, const char* objectName);
// A command button that Enter in a box never presses.
[[nodiscard]] QPushButton* makeCommandButton(QWidget* parent, const QString& caption, const char* objectName);
// A bold heading above the form.
[[nodiscard]] QLabel* makeHeading(QWidget* parent, const QString& text, const char* objectName);

// Lays out the dialog: the heading (may be null), one row per label and box, the buttons at the
// right below.
void layOutForm(QDialog* dialog, QLabel* heading, const QList<QPair<QString, QWidget*>>& rows,
                const QList<QPushButton*>& buttons);

} // namespace zcps::ui
