/*
 * Lets the user add text only up to a limit counted on the stored form, where a line break takes
 * two characters. Typed and input-method edits go through first and are then cut back by
 * keepToLimit, so the length must be measured before the base class acts. Pasted text is trimmed
 * ahead of insertion instead. Both ways take their bound from allowedAfter.
 */
#include "ui/LimitedTextEdit.h"

#include <algorithm>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextCursor>

namespace zcps::ui {

namespace {

// Stored length of one position of the text: a line break is CR LF, a surrogate pair one character.
int unitLength(const QString& text, int i)
{
    // Agrees with storedLength when summed: a letter, a line break and a surrogate pair give 1 + 2
    // + 1 + 0 = 4.
    const QChar c = text.at(i);
    if (c == QLatin1Char('\n') || c == QChar::ParagraphSeparator)
        return 2;
    if (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())
        return 0;
    return 1;
}

} // namespace

LimitedTextEdit::LimitedTextEdit(int maxLength, QWidget* parent)
    : QPlainTextEdit(parent), m_maxLength(maxLength)
{}

QString LimitedTextEdit::toStored(const QString& text)
{
    // CR LF stands first so that it matches as one break; otherwise its CR and LF would each
    // become CR LF.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n|\u2029"));
    QString stored = text;
    stored.replace(lineBreak, QStringLiteral("\r\n"));
    return stored;
}

QString LimitedTextEdit::toShown(const QString& stored)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
    QString shown = stored;
    shown.replace(lineBreak, QStringLiteral("\n"));
    return shown;
}

int LimitedTextEdit::storedLength(const QString& text)
{
    const QString stored = toStored(text);
    return int(stored.toUcs4().size());
}

int LimitedTextEdit::allowedAfter(int lengthBefore) const
{
    // With limit 10, a loaded text of 12 can be edited but not grow past 12.
    return std::max(m_maxLength, lengthBefore);
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event)
{
    const int before = storedLength(toPlainText());
    QPlainTextEdit::keyPressEvent(event);
    keepToLimit(before);
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const int before = storedLength(toPlainText());
    QPlainTextEdit::inputMethodEvent(event);
    keepToLimit(before);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source)
{
    const int before = storedLength(toPlainText());
    if (m_maxLength <= 0 || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        keepToLimit(before);
        return;
    }
    // Only the part that fits is inserted: a long paste is never laid out whole.
    const int selected = storedLength(textCursor().selectedText());
    // The paste replaces the selection: with limit 10, length 8 and 3 selected, 5 stay, so 5 more
    // fit.
    int room = allowedAfter(before) - (before - selected);
    const QString text = toShown(source->text());
    int end = 0;
    while (end < text.size()) {
        const int unit = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const int length = unitLength(text, end);
        if (length > room)
            break;
        room -= length;
        end += unit;
    }
    insertPlainText(text.left(end));
}

void LimitedTextEdit::keepToLimit(int lengthBefore)
{
    if (m_maxLength <= 0)
        return;
    const QString text = toPlainText();
    int excess = storedLength(text) - allowedAfter(lengthBefore);
    if (excess <= 0)
        return;
    QTextCursor cursor = textCursor();
    int start = cursor.position();
    const int end = start;
    while (excess > 0 && start > 0) {
        --start;
        // Steps over both halves of a pair, which count as one; removing a single half would leave
        // a broken character.
        if (text.at(start).isLowSurrogate() && start > 0 && text.at(start - 1).isHighSurrogate())
            --start;
        excess -= unitLength(text, start);
    }
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

} // namespace zcps::ui
