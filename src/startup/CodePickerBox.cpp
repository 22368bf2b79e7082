/*
 * Changes the visible descriptions and the hidden codes together, through setCodes(), after an
 * accepted pick. A double click and the plus key lead to the same modal picker, and a cancelled
 * pick leaves text and tag as they were.
 */
#include "startup/CodePickerBox.h"

#include "startup/Frm_CodeView.h"
#include "ui/Ui.h"

#include <QKeyEvent>
#include <QPalette>

namespace zcps::startup {

CodePickerBox::CodePickerBox(Session& session, const QString& codeSet, QWidget* parent)
    : QLineEdit(parent), m_session(session), m_codeSet(codeSet)
{}

void CodePickerBox::setCodes(const QString& text, const QString& tag)
{
    setText(text);
    m_tag = tag;
}

void CodePickerBox::setBackColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color);
    setPalette(colours);
}

void CodePickerBox::DblClick()
{
    const Frm_CodeView::Choice choice = Frm_CodeView::pick(m_session, m_codeSet, {}, {}, this);
    if (choice.ok)
        setCodes(choice.description, choice.code);
}

void CodePickerBox::plusPressed()
{
    // An empty box has no list to append to, so its first code comes from a double click or
    // setCodes().
    if (!m_appends || text().isEmpty())
        return;
    const Frm_CodeView::Choice choice = Frm_CodeView::pick(m_session, m_codeSet, {}, {}, this);
    // With text A and tag 01, picking B with code 02 gives A+B and 01:02.
    if (choice.ok)
        setCodes(text() + QLatin1Char('+') + choice.description, m_tag + QLatin1Char(':') + choice.code);
}

void CodePickerBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    ui::guarded([this] { DblClick(); });
}

void CodePickerBox::keyPressEvent(QKeyEvent* event)
{
    if (event->text() == QStringLiteral("+"))
        ui::guarded([this] { plusPressed(); });
    // The key goes on: a box open to typing takes it like any other.
    QLineEdit::keyPressEvent(event);
}

} // namespace zcps::startup
