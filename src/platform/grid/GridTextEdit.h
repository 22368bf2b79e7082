#pragma once

#include <QPlainTextEdit>

namespace zcps::grid {

// Editor of a multi-line text cell. It keeps to the cell's length limit, counting each line
// break as the CR LF it is stored as, and drops what a keystroke or a paste puts beyond it.
class GridTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit GridTextEdit(int maxLength, QWidget* parent = nullptr);

    // Stored form: line breaks as CR LF.
    [[nodiscard]] static int storedLength(const QString& editorText);

private:
    void keepToLimit();

    int m_maxLength;
    bool m_trimming = false;
};

} // namespace zcps::grid
