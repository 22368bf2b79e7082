#pragma once

#include <memory>
#include <QString>

class QWidget;

namespace zcps {
class Session;
}

namespace zcps::records {

class Frm_Hzb_Syndic;

// A new judge editor, not shown.
[[nodiscard]] std::unique_ptr<Frm_Hzb_Syndic> createJudgeEditor(Session& session, QWidget* parent = nullptr);

// Opens the judge editor modally through the dialog runner with A0100 (empty: a new judge, written
// at once as "新人") and DwNo (the unit code of any row it creates), and releases it when it closes.
// The caller re-reads its rows afterwards.
void openJudgeEditor(Session& session, const QString& a0100, const QString& dwNo, QWidget* parent = nullptr);

} // namespace zcps::records
