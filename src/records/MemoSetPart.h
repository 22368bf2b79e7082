#pragma once

#include "records/EditorPart.h"

#include <QList>
#include <QObject>
#include <QString>

class QPlainTextEdit;

namespace zcps::records {

class ApplicantEditor;

// The memo sets of an applicant editor: the essay (A003, Text17) and, in the merit editor, the
// highest honour (C0907 of A009, Text3) and the extracurricular activities (A014, Text117). "保存"
// checks the length limit and writes the text into the person's one row of the set; "清除" empties
// the box only.
class MemoSetPart : public QObject, public EditorPart
{
    Q_OBJECT
public:
    explicit MemoSetPart(ApplicantEditor& editor);

    // "保存" and "清除" of the memo of a set ("A003", "A009", "A014").
    void save(const QString& setId);
    void clear(const QString& setId);

    // Characters as the limits count them: a Chinese character (any character) counts as one, a
    // line break as the two of its stored CR LF.
    [[nodiscard]] static int characterCount(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Memo
    {
        QString setId;
        QString field;
        QPlainTextEdit* box = nullptr;
        int saveLimit = 0;
        QString limitMessage;
    };

    [[nodiscard]] const Memo* memoOf(const QString& setId) const;

    ApplicantEditor& m_editor;
    QList<Memo> m_memos;
    QList<QObject*> m_essayButtons; // their focus makes the essay's set the current one
};

// Adds the memo sets' part to an editor.
void installMemoSets(ApplicantEditor& editor);

} // namespace zcps::records
