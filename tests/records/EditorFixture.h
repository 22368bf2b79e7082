#pragma once

#include "app/Session.h"
#include "records/ApplicantEditor.h"
#include "records/ApplicantEditorFactory.h"
#include "Refuse.h"
#include "ScriptedUi.h"
#include "startup/Frm_CodeView.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <memory>
#include <optional>
#include <QVariantMap>
#include <utility>

namespace zcps::records::test {

using namespace zcps::test;

// A fresh database with the schema, a session on it and a scripted ui, on each engine.
class EditorTest : public SessionTest
{
protected:
    // An editor of the person type with its members set and its load run (not shown).
    std::unique_ptr<ApplicantEditor> load(const QString& personType, int formWorkState,
                                          const QString& a0100 = {}, const QString& dwNo = {})
    {
        auto editor = createApplicantEditor(m_session, personType);
        editor->FormWorkState = formWorkState;
        editor->A0100 = a0100;
        editor->DwNo = dwNo;
        editor->Form_Load();
        return editor;
    }

    // The code picker answers with a code and its description, or is closed without a choice.
    void pickerAnswers(std::optional<std::pair<QString, QString>> choice)
    {
        m_ui.expectDialog([choice](QDialog& dialog) {
            auto& picker = dynamic_cast<startup::Frm_CodeView&>(dialog);
            if (!choice)
                return int(QDialog::Rejected);
            picker.UIsOk = true;
            picker.UCodeID = choice->first;
            picker.UCodeDes = choice->second;
            return int(QDialog::Accepted);
        });
    }

    db::Connection& connection() { return m_session.MainConnection; }
    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        return connection().scalar(sql, params);
    }
    int count(const QString& table)
    {
        return scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }

    // Inserts a row; the columns are the map's keys.
    void insert(const QString& table, const QVariantMap& row)
    {
        QStringList marks;
        marks.fill(QStringLiteral("?"), row.size());
        connection().execute(QStringLiteral("insert into %1 (%2) values (%3)")
                                 .arg(table, row.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                             row.values());
    }

    // Makes the database refuse every INSERT or UPDATE of the table, as a failed write would.
    void refuse(const QString& table, const QString& operation)
    {
        zcps::test::refuse(connection(), table, operation);
    }

    ScriptedUi m_ui;
};

} // namespace zcps::records::test
