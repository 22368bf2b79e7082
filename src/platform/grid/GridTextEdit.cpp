#include "grid/GridTextEdit.h"

#include <algorithm>
#include <QTextCursor>

namespace zcps::grid {

GridTextEdit::GridTextEdit(int maxLength, QWidget* parent) : QPlainTextEdit(parent), m_maxLength(maxLength)
{
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, &GridTextEdit::keepToLimit);
}

int GridTextEdit::storedLength(const QString& editorText)
{
    return int(editorText.size() + editorText.count(QLatin1Char('\n')));
}

void GridTextEdit::keepToLimit()
{
    if (m_maxLength <= 0 || m_trimming)
        return;
    QString text = toPlainText();
    if (storedLength(text) <= m_maxLength)
        return;
    // What was just typed or pasted sits before the cursor: take it back from there.
    int pos = textCursor().position();
    while (storedLength(text) > m_maxLength) {
        if (pos > 0) {
            text.remove(--pos, 1);
        } else {
            text.chop(1);
        }
    }
    m_trimming = true;
    setPlainText(text);
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::min(pos, int(text.size())));
    setTextCursor(cursor);
    m_trimming = false;
}

} // namespace zcps::grid
