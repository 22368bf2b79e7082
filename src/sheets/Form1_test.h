#pragma once

#include <QWidget>

class QPushButton;
class QTextEdit;

namespace zcps::report {
class ReportSheetView;
}

namespace zcps::sheets {

// The template annotation tool: lists the annotations of the merit ballot template and rewrites
// the merit candidate sheet's appraisal table from the title side's to the merit side's, saving
// the result as a new template. Works on the program folder's Cell templates alone.
class Form1_test : public QWidget
{
    Q_OBJECT
public:
    explicit Form1_test(QWidget* parent = nullptr);

    // Command1: appends one line per annotated cell to Text1.
    void listAnnotations();
    // Command2: writes "职称网上评优申报情况一览表3" beside the merit candidate sheet template.
    void rewriteAnnotations();

private:
    [[nodiscard]] bool openTemplate(const QString& relativePath);

    QTextEdit* m_text = nullptr;
    report::ReportSheetView* m_cell = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
};

} // namespace zcps::sheets
