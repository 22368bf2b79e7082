/*
 * Connects an editor's memo boxes to their save and clear buttons. The constructor turns each
 * usable memo control into a Memo entry, and the button handlers find that entry again by set id.
 * Saving goes through the editor's shared EditRecordset, which is reopened for the memo's set each
 * time, so no earlier set may be relied on after a save.
 */
#include "records/MemoSetPart.h"

#include "app/Session.h"
#include "records/ApplicantEditor.h"
#include "records/BindingTag.h"
#include "ui/LimitedTextEdit.h"
#include "ui/Ui.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zcps::records {

namespace {

const QString kPromptTitle = QStringLiteral("提示");
const QString kCurrentRow = QStringLiteral("1000000000");
const QString kEssaySet = QStringLiteral("A003");
constexpr int kSingleRowId = 100;

// One row ties a set to its limit and refusal text; a memo whose set has no row here is left out
// by the constructor.
struct Limit
{
    const char* setId;
    int characters;
    const char* message;
};

// What "保存" accepts of each memo.
constexpr Limit kLimits[] = {
    {"A003", 1000, "“专业技术工作及表现情况信息”内容应在1000字以内，请修改！"},
    {"A009", 500, "“曾获最高荣誉称号”内容应在500字以内，请修改！"},
    {"A014", 200, "“课外活动、选修课开设情况”内容应在200字以内，请修改！"},
};

} // namespace

MemoSetPart::MemoSetPart(ApplicantEditor& editor) : m_editor(editor)
{
    for (const ControlDef& def : editor.config().controls()) {
        if (def.kind != ControlDef::Kind::Memo)
            continue;
        const BindingTag tag = BindingTag::parse(def.tag);
        Memo memo;
        memo.setId = tag.setId;
        // An explicit memoField wins over the field named in the tag.
        memo.field = def.memoField.isEmpty() ? tag.fieldName : def.memoField;
        memo.box = editor.findChild<ui::LimitedTextEdit*>(def.objectName());
        for (const Limit& limit : kLimits) {
            if (sameName(memo.setId, QLatin1String(limit.setId))) {
                memo.saveLimit = limit.characters;
                memo.limitMessage = QString::fromUtf8(limit.message);
            }
        }
        // A saveLimit still at 0 means that no entry of kLimits matched. Such a memo, or one
        // without a box or field, gets no button handlers.
        if (!memo.box || memo.field.isEmpty() || memo.saveLimit == 0)
            continue;
        m_memos << memo;

        const QString setId = memo.setId;
        for (const ControlDef::Button& b : def.buttons) {
            // A negative index means a single button named like the array itself; otherwise index
            // 1 of an array X gives "X_1".
            const QString name =
                b.index < 0 ? def.buttonArray : QStringLiteral("%1_%2").arg(def.buttonArray).arg(b.index);
            QPushButton* button = editor.button(name);
            if (!button)
                continue;
            // The caption alone selects the action: a button with any other text than this clears
            // the box.
            const bool saves = b.caption == QStringLiteral("保存");
            // setId is captured by value because memo ends with this loop pass. Exceptions are
            // caught inside the handler, since Qt does not support throwing out of a slot.
            connect(button, &QPushButton::clicked, this, [this, setId, saves] {
                try {
                    saves ? save(setId) : clear(setId);
                } catch (...) {
                    ui::reportException(std::current_exception());
                }
            });
            if (sameName(setId, kEssaySet)) {
                m_essayButtons << button;
                button->installEventFilter(this);
            }
        }
    }
}

const MemoSetPart::Memo* MemoSetPart::memoOf(const QString& setId) const
{
    for (const Memo& memo : m_memos) {
        if (sameName(memo.setId, setId))
            return &memo;
    }
    return nullptr;
}

int MemoSetPart::characterCount(const QString& text)
{
    return ui::LimitedTextEdit::storedLength(text);
}

bool MemoSetPart::eventFilter(QObject* watched, QEvent* event)
{
    // Only the set id changes here, not EditRecordset. That is why PersonRecordStore::openEditSet
    // also compares table names before it reuses an open recordset.
    if (event->type() == QEvent::FocusIn && m_essayButtons.contains(watched))
        m_editor.CurrentSetID = kEssaySet;
    return QObject::eventFilter(watched, event);
}

void MemoSetPart::clear(const QString& setId)
{
    if (const Memo* memo = memoOf(setId))
        memo->box->clear();
}

void MemoSetPart::save(const QString& setId)
{
    const Memo* memo = memoOf(setId);
    if (!memo)
        return;
    // Stored with CR LF line breaks, and counted so, as the grid cells are.
    const QString text = ui::LimitedTextEdit::toStored(memo->box->toPlainText());
    // The limit is inclusive: for A014 a text of 200 characters is stored and one of 201 is
    // refused, with the box left as typed.
    if (characterCount(text) > memo->saveLimit) {
        ui::message(memo->limitMessage, kPromptTitle, ui::Icon::Information);
        return;
    }

    ApplicantEditor& e = m_editor;
    db::Recordset& rows = e.EditRecordset;
    if (rows.isOpen())
        rows.close();
    e.store().openPersonRows(setId, rows);
    try {
        if (rows.isEmpty()) {
            rows.addNew();
            rows.setValue(QStringLiteral("B0110"), e.DwNo);
            // Must come before NewOrderID is read below, because creating the basic row assigns a
            // new order number.
            const QString personId = e.A0100.isEmpty() ? e.EnsurePersonRecord() : e.A0100;
            rows.setValue(QStringLiteral("A0100"), personId);
            rows.setValue(QStringLiteral("Status"), kCurrentRow);
            rows.setValue(QStringLiteral("OrderID"), e.NewOrderID);
            rows.setValue(QStringLiteral("id"), kSingleRowId);
            rows.setValue(memo->field, text);
        } else {
            // An existing row keeps its unit, order and status; only the memo field of the first
            // row by RID changes.
            rows.moveFirst();
            rows.setValue(memo->field, text);
        }
        rows.updateBatch();
    } catch (...) {
        // What was not written is not sent later either.
        rows.close();
        throw;
    }
    ui::message(QStringLiteral("数据保存成功！"), kPromptTitle, ui::Icon::Information);
}

void installMemoSets(ApplicantEditor& editor)
{
    editor.addPart(std::make_unique<MemoSetPart>(editor));
}

} // namespace zcps::records
