#pragma once

#include <QPlainTextEdit>

namespace zcps::ui {

// A multi-line text box whose text is stored with CR LF line breaks. Typing, pasting and dropping
// stop at the box's limit, counted as the stored text counts: each character once (a Chinese
// character too), each line break twice (CR LF). What the program shows stays whole, also when it
// is longer than the limit: the limit only holds back what the user adds.
class LimitedTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit LimitedTextEdit(int maxLength = 0, QWidget* parent = nullptr);

    // 0: no limit.
    void setMaxLength(int maxLength) { m_maxLength = maxLength; }
    [[nodiscard]] int maxLength() const { return m_maxLength; }

    // The text in its stored form, and showing a stored text (any line-break form).
    [[nodiscard]] QString storedText() const { return toStored(toPlainText()); }
    void setStoredText(const QString& stored) { setPlainText(toShown(stored)); }

    // Every line break (CR LF, LF, CR) as CR LF, and back as the box shows it (LF).
    [[nodiscard]] static QString toStored(const QString& text);
    [[nodiscard]] static QString toShown(const QString& stored);
    // The length of a text once stored: characters, with CR LF for every line break.
    [[nodiscard]] static int storedLength(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Takes back what an edit added beyond the limit (or beyond the length before the edit, for a
    // text that was already longer), from just before the cursor.
    void keepToLimit(int lengthBefore);
    [[nodiscard]] int allowedAfter(int lengthBefore) const;

    int m_maxLength = 0;
};

} // namespace zcps::ui
