/*
 * Builds small entry dialogs in two steps: the make functions create named widgets under a given
 * parent, then layOutForm stacks them as heading, form rows and button row.
 */
#include "ui/FormDialog.h"

#include "ui/WidgetHelpers.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zcps::ui {

QLineEdit* makeEntryBox(QWidget* parent, const char* objectName)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(objectName));
    installSelectAllOnFocus(box);
    installEnterAsTab(box);
    return box;
}

QPushButton* makeCommandButton(QWidget* parent, const QString& caption, const char* objectName)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(objectName));
    // Push buttons inside a QDialog are auto-default, so Enter in a box would press one; clearing
    // both flags prevents that.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLabel* makeHeading(QWidget* parent, const QString& text, const char* objectName)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    QFont font = label->font();
    font.setBold(true);
    // Scales the label's current size, so 10 points become 13.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    return label;
}

void layOutForm(QDialog* dialog, QLabel* heading, const QList<QPair<QString, QWidget*>>& rows,
                const QList<QPushButton*>& buttons)
{
    auto* form = new QFormLayout;
    for (const auto& [label, box] : rows)
        form->addRow(label, box);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (QPushButton* button : buttons)
        buttonRow->addWidget(button);
    // Installs itself as the dialog's layout, so the dialog must not have one yet; the nested
    // layouts then belong to it.
    auto* layout = new QVBoxLayout(dialog);
    if (heading)
        layout->addWidget(heading);
    layout->addLayout(form);
    layout->addLayout(buttonRow);
}

} // namespace zcps::ui
