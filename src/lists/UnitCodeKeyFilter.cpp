/*
 * Judges the key presses of one line edit before the box sees them. eventFilter() sorts the keys
 * and asks accepts() about those that would enter text; returning true swallows the key, returning
 * false leaves it to the box.
 */
#include "lists/UnitCodeKeyFilter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace zcps::lists {

namespace {

bool isCodeCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

} // namespace

void UnitCodeKeyFilter::install(QLineEdit* box, int typedLength)
{
    // The box is the parent of the filter and of the validator, so both are deleted with it.
    box->installEventFilter(new UnitCodeKeyFilter(box, typedLength));
    // Input methods and drops bypass key presses: the validator keeps them to the code characters.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), box));
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
}

UnitCodeKeyFilter::UnitCodeKeyFilter(QLineEdit* box, int typedLength)
    : QObject(box), m_box(box), m_typedLength(typedLength)
{}

bool UnitCodeKeyFilter::accepts(const QString& text) const
{
    for (const QChar c : text) {
        if (!isCodeCharacter(c))
            return false;
    }
    // The selection goes and the new text comes. With a limit of 2, a digit typed over a fully
    // selected "100" gives 3 - 3 + 1 = 1 and passes; without a selection it gives 4 and is
    // dropped.
    const qsizetype after = m_box->text().size() - m_box->selectedText().size() + text.size();
    return after <= m_typedLength;
}

bool UnitCodeKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste)) {
        const QString pasted = QGuiApplication::clipboard()->text();
        return !accepts(pasted);
    }
    if (key->key() == Qt::Key_Backspace)
        return false;
    if (key->modifiers() & Qt::ControlModifier)
        return false;
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false; // arrows, Home, End, Delete, Tab, Enter
    return !accepts(text);
}

} // namespace zcps::lists
