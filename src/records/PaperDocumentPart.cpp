/*
 * Runs the paper button from click to stored file. attach() checks the applicant's standing, asks
 * for a file, opens the A008 rows in the editor's shared EditRecordset and passes them to
 * PaperDocument. Only after a successful write does the file-name box change. Command5_Click
 * reports whatever attach() lets through and releases the recordset on every path.
 */
#include "records/PaperDocumentPart.h"

#include "app/Session.h"
#include "records/ApplicantEditor.h"
#include "records/PaperDocument.h"
#include "ui/Ui.h"

#include <QLineEdit>
#include <QPushButton>

namespace zcps::records {

namespace {

const QString kButton = QStringLiteral("Command5");
constexpr int kFileNameBox = 14;
const QString kDocumentField = QStringLiteral("A0801");
const QString kNameField = QStringLiteral("C0802");

} // namespace

PaperDocumentPart::PaperDocumentPart(ApplicantEditor& editor) : m_editor(editor)
{
    // The editor is the connection's context object, so the handler is disconnected when the
    // editor is destroyed. The lambda holds this, so the part must exist as long as clicks can
    // arrive.
    if (QPushButton* button = editor.button(kButton))
        QObject::connect(button, &QPushButton::clicked, &editor, [this] { Command5_Click(); });
}

void PaperDocumentPart::Command5_Click()
{
    try {
        attach();
    } catch (...) {
        ui::reportException(std::current_exception());
    }
    // The click borrowed EditRecordset: the next save opens its own set afresh.
    m_editor.store().releaseEditSet();
}

void PaperDocumentPart::attach()
{
    // Closes the set the editor was working on and clears its id, because EditRecordset is opened
    // below for the A008 rows.
    m_editor.store().releaseEditSet();
    db::Connection& connection = m_editor.session().MainConnection;
    PaperDocument paper(connection, m_editor, m_editor.store());
    switch (paper.standing()) {
    case PaperDocument::Standing::NoPerson:
        ui::message(QStringLiteral("请在【申报情况信息】中填写“申报等级”！参评高级职称人员可添加论文信息。"),
                    QStringLiteral("系统提示"), ui::Icon::Information);
        return;
    case PaperDocument::Standing::NotSenior:
        ui::message(QStringLiteral("只有参评高级职称人员才可添加论文信息。"), QStringLiteral("系统提示"),
                    ui::Icon::Information);
        return;
    case PaperDocument::Standing::Senior:
        break;
    }

    ui::FileDialog dialog;
    dialog.mode = ui::FileDialog::Mode::Open;
    dialog.title = QStringLiteral("选择文件");
    dialog.filter = QStringLiteral("Word文件(*.doc)|*.doc");
    dialog.defaultSuffix = QStringLiteral("doc");
    const ui::FileChoice path = ui::fileDialog(dialog);
    // A cancelled dialog ends here, before the paper rows are opened.
    if (!path || path->isEmpty())
        return;

    m_editor.store().openPersonRows(QStringLiteral("A008"), m_editor.EditRecordset);
    try {
        // StorePaperDocument resets EditRecordset whether it succeeds or throws, so the rows
        // cannot be used after this call.
        paper.StorePaperDocument(*path, m_editor.EditRecordset, kDocumentField, kNameField);
    } catch (const PaperDocument::ImportError& error) {
        // Nothing was stored, so the name is not shown or saved either: an older paper stays whole.
        ui::message(error.code() + QLatin1Char('\n') + QStringLiteral("数据导入错误！") + error.text());
        return;
    }
    m_editor.CurrentSetID.clear();
    // The name was written with the document.
    if (QLineEdit* box = m_editor.Text1.value(kFileNameBox)) {
        box->setText(PaperDocument::fileNameOf(*path));
        m_editor.markSaved(box, box->text());
    }
}

void installPaperDocument(ApplicantEditor& editor)
{
    // PaperDocument queries A001A001 and A008A001 by name, so the part is added for person type
    // A001 only. PersonTypeID must therefore be set before this call.
    if (editor.PersonTypeID.compare(QLatin1String("A001"), Qt::CaseInsensitive) == 0 &&
        editor.button(kButton))
        editor.addPart(std::make_unique<PaperDocumentPart>(editor));
}

} // namespace zcps::records
