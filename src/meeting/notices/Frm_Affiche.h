#pragma once

#include "meeting/notices/NoticeBuilder.h"
#include "panel/EvaluationKind.h"

#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QTextEdit;
class QToolBar;

namespace zcps {
class Session;
}
namespace zcps::startup {
class CodePickerBox;
}

namespace zcps::meeting {

// "生成公示信息": the passed candidates of the picked qualification (title) or honour titles
// (merit) as an editable notice, saved as RTF.
class Frm_Affiche : public QWidget
{
    Q_OBJECT
public:
    Frm_Affiche(Session& session, panel::Evaluation evaluation, QWidget* parent = nullptr);

    [[nodiscard]] static QString windowName(panel::Evaluation evaluation);

    QToolBar* Toolbar1 = nullptr;
    QGroupBox* Frame1 = nullptr;     // merit only
    QRadioButton* Option1 = nullptr; // "单位"
    QRadioButton* Option2 = nullptr; // "学科"
    QLabel* Text1 = nullptr;
    startup::CodePickerBox* txt_zg = nullptr;
    QTextEdit* Rich = nullptr;
    QFrame* PicBar = nullptr;
    QLabel* Label5 = nullptr;
    QProgressBar* PBar = nullptr;

    void Toolbar1_ButtonClick(const QString& key);
    void GenerateNotice();
    void Save();

private:
    Session& m_session;
    panel::Evaluation m_evaluation;
};

} // namespace zcps::meeting
