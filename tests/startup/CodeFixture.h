#pragma once

#include "app/Session.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <memory>
#include <QSqlQuery>
#include <QStringList>

namespace zcps::test {

// A database with the system's tables whose code tables start empty; each test adds the few sets
// and codes it needs. The session's main connection is open on it.
class CodeFixture : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().execute(QStringLiteral("Delete from sr_CodeItem"));
        db().execute(QStringLiteral("Delete from sr_CodeCollect"));
    }

    db::Connection& db() { return session.MainConnection; }

    void addSet(const QString& codeId, const QString& description, int length)
    {
        db().execute(
            QStringLiteral("Insert into sr_CodeCollect (CodeID, Description, Length) values (?, ?, ?)"),
            {codeId, description, length});
    }
    void addCode(const QString& codeId, const QString& code, const QString& description, const QString& pptr,
                 int cptr = 0)
    {
        db().execute(
            QStringLiteral("Insert into sr_CodeItem (CodeID, Code, Description, PPtr, CPtr, Spell, Flag, "
                           "Layer) values (?, ?, ?, ?, ?, '', 0, 0)"),
            {codeId, code, description, pptr, cptr});
    }
    QStringList codesOf(const QString& codeId)
    {
        QStringList codes;
        QSqlQuery q =
            db().query(QStringLiteral("Select Code from sr_CodeItem where CodeID=? order by Code"), {codeId});
        while (q.next())
            codes.append(q.value(0).toString());
        return codes;
    }

    Session& session = m_session;
};

} // namespace zcps::test
