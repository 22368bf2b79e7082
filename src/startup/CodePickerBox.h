#pragma once

#include <QColor>
#include <QLineEdit>
#include <QString>

namespace zcps {
class Session;
}

namespace zcps::startup {

// A text box that collects a code list of one code set through the code picker. It shows the
// picked codes' descriptions joined by "+" and keeps the codes themselves joined by ":" (tag()).
// A double click picks one code in place of the list; "+" picks one more and appends it, when the
// box is not empty and the box appends. The same code may be picked twice.
class CodePickerBox : public QLineEdit
{
    Q_OBJECT
public:
    CodePickerBox(Session& session, const QString& codeSet, QWidget* parent = nullptr);

    [[nodiscard]] const QString& codeSet() const { return m_codeSet; }
    // The code list: what a caller saves.
    [[nodiscard]] const QString& tag() const { return m_tag; }
    // Shows a list read back: its descriptions and the codes found.
    void setCodes(const QString& text, const QString& tag);

    void setAppendsWithPlus(bool appends) { m_appends = appends; }
    void setBackColor(const QColor& color);

    // The two handlers, as a double click and the "+" key run them.
    void DblClick();
    void plusPressed();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Session& m_session;
    QString m_codeSet;
    QString m_tag;
    bool m_appends = true;
};

} // namespace zcps::startup
