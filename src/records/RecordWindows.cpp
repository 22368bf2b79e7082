/*
 * Registers one factory, under the key Frm_Hzb_Syndic, that builds the judge editor and fills its
 * two members.
 */
#include "records/RecordWindows.h"

#include "records/Frm_Hzb_Syndic.h"
#include "records/JudgeEditorFactory.h"
#include "ui/WindowFactories.h"

namespace zcps::records {

void registerRecordWindows(ui::WindowFactories& factories)
{
    factories.add(QStringLiteral("Frm_Hzb_Syndic"),
                  [](Session& session, const QVariantMap& members, QWidget* parent) -> QWidget* {
                      std::unique_ptr<Frm_Hzb_Syndic> editor = createJudgeEditor(session, parent);
                      // A key absent from members leaves an empty string here.
                      editor->A0100 = members.value(QStringLiteral("A0100")).toString();
                      editor->DwNo = members.value(QStringLiteral("DwNo")).toString();
                      // Ownership passes to the caller as a raw pointer.
                      return editor.release();
                  });
}

} // namespace zcps::records
