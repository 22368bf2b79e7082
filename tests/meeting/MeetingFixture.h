/*
 * Sets up the shared starting data for the meeting tests and offers helpers that write judges,
 * candidates and ballots straight into the tables and read results back. Most helpers take an
 * EvaluationKind and get table and column names from it, so the same code serves title and merit
 * meetings. A judge is known by number, from which both the name and the password are derived.
 * Messages and dialogs run through one scripted user interface, whose answers the tests queue
 * before the action that needs them.
 */
#pragma once

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "meeting/console/MeetingInfo.h"
#include "panel/EvaluationKind.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QSqlQuery>

namespace zcps::meeting::test {

using namespace zcps::test;

// A session on each engine with panel 1 current on both sides: title codes 0101:0102 (中学高级教师,
// 中学一级教师), merit codes 01:02 (特级教师, 省级优秀教师). Judges and candidates are added per test.
class MeetingTest : public SessionTest
{
protected:
    static constexpr int kPanel = 1;

    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before the database is used.
        if (IsSkipped())
            return;
        db().execute(QStringLiteral(
            "INSERT INTO ZC_Senate (SenateId, Ps_Year, Ps_ZG) VALUES (1, '2026', '0101:0102')"));
        db().execute(
            QStringLiteral("INSERT INTO PY_Senate (SenateId, Ps_Year, Ps_CH) VALUES (1, '2026', '01:02')"));
        // A second title panel, with a code panel 1 does not have. Title lists therefore show two
        // panels and merit lists one, and a candidate with code 0103 must stay out of panel 1.
        db().execute(
            QStringLiteral("INSERT INTO ZC_Senate (SenateId, Ps_Year, Ps_ZG) VALUES (2, '2026', '0103')"));
        for (const char* side : {"ZC", "PY"})
            db().execute(
                QStringLiteral("INSERT INTO %1_SysInformation (SenateID, StartState) VALUES (1, '0')")
                    .arg(QLatin1String(side)));
        // Department 01 is the one that judges and candidates get from the helpers below; a test
        // that needs others adds them under it.
        db().execute(QStringLiteral("INSERT INTO sr_PS_Department (CodeID, Code, Description, PPtr, CPtr) "
                                    "VALUES ('UN', '01', '一中', 'UN', 0)"));
        db().execute(QStringLiteral("INSERT INTO sr_Py_Department (CodeID, Code, Description, PPtr, CPtr) "
                                    "VALUES ('UN', '01', '二中', 'UN', 0)"));
    }

    db::Connection& db() { return m_session.MainConnection; }

    // Judges 1..n: members of the panel with accounts whose passwords are "11", "12", ...
    void addJudges(const panel::EvaluationKind& kind, int n, int panel = kPanel)
    {
        for (int i = 1; i <= n; ++i) {
            // Table names cannot be bound as parameters, so they are put into the text with arg(),
            // while the values are bound.
            db().execute(QStringLiteral("INSERT INTO %1 (SenateId, A0100, B0110) VALUES (?, ?, '01')")
                             .arg(kind.membershipTable),
                         {panel, QStringLiteral("J%1").arg(i)});
            db().execute(QStringLiteral("INSERT INTO %1 (SenateId, username, password, EnterSign) "
                                        "VALUES (?, ?, ?, '0')")
                             .arg(kind.accountTable),
                         {panel, QStringLiteral("评委%1").arg(i), password(i)});
        }
    }
    // Also serves as the judge's key: setSigns() finds the account by it and vote() stores it with
    // the ballot. Judge 3 has "13".
    static QString password(int judge) { return QString::number(10 + judge); }

    void setSigns(const panel::EvaluationKind& kind, int judge, const QVariant& enter, const QVariant& ballot)
    {
        // Matches on the password alone, without the panel, so if the same judge number was added
        // to two panels, both accounts change.
        db().execute(QStringLiteral("UPDATE %1 SET EnterSign = ?, BallotSign = ? WHERE password = ?")
                         .arg(kind.accountTable),
                     {enter, ballot, password(judge)});
    }
    // Changes only the signs of accounts that addJudges() has already made; it writes no ballots,
    // which a test adds with vote().
    void submitAll(const panel::EvaluationKind& kind, int n)
    {
        for (int i = 1; i <= n; ++i)
            setSigns(kind, i, QStringLiteral("0"), QStringLiteral("1"));
    }

    // A title candidate: subject 0401 (spell ZYW) unless given.
    void addTitle(const QString& id, const QString& number, const QString& code,
                  const QString& subject = QStringLiteral("0401"))
    {
        // The result column C0149 is not set here, so a new candidate has no result until a count
        // or an UPDATE gives one.
        insertRow(db(), QStringLiteral("A001A001"),
                  {{"A0100", id},
                   {"A0101", QString(QStringLiteral("姓名") + id)},
                   {"A0107", QStringLiteral("1")},
                   {"B0110", QStringLiteral("01")},
                   {"A0164", subject},
                   {"C0143", code},
                   {"C0145", number}});
    }
    // A merit person with one honour-title row per code.
    void addMerit(const QString& id, const QString& number, const QStringList& codes)
    {
        insertRow(db(), QStringLiteral("A001A002"),
                  {{"A0100", id},
                   {"A0101", QString(QStringLiteral("姓名") + id)},
                   {"A0107", QStringLiteral("2")},
                   {"B0110", QStringLiteral("01")},
                   {"A0164", QStringLiteral("0401")},
                   {"C0144", number}});
        // The result of a merit candidate is kept per honour title, in A1302 of these rows, so two
        // codes give two separate results for one person.
        for (const QString& code : codes)
            insertRow(db(), QStringLiteral("A013A002"), {{"A0100", id}, {"A1301", code}});
    }

    // Ballots of one judge: results[i] for candidate ids[i].
    void vote(const panel::EvaluationKind& kind, int judge, const QStringList& ids, const QString& results,
              int panel = kPanel)
    {
        // results must be at least as long as ids. For ids P1, P2 and results "12", P1 gets '1'
        // and P2 gets '2'. The QChar is turned into a QString so that it is bound as text.
        for (qsizetype i = 0; i < ids.size(); ++i)
            db().execute(QStringLiteral("INSERT INTO %1 (SenateID, A0100, Result, password, state) "
                                        "VALUES (?, ?, ?, ?, '2')")
                             .arg(kind.ballotTable),
                         {panel, ids.at(i), QString(results.at(i)), password(judge)});
    }

    // The result columns of a candidate row: agree, disagree, abstain, judges, result.
    QStringList figures(const panel::EvaluationKind& kind, const QString& id, const QString& code)
    {
        const auto rows =
            allRows(db(),
                    QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE A0100 = ? AND %7 = ?")
                        .arg(kind.agreeColumn, kind.disagreeColumn, kind.abstainColumn, kind.judgesColumn,
                             kind.resultColumn, kind.candidateTable, kind.candidateCodeColumn),
                    {id, code});
        // An empty list means no such row, which a test can tell apart from a row whose columns
        // are still "NULL".
        if (rows.empty())
            return {};
        QStringList texts;
        for (const QVariant& v : rows.front())
            texts << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        return texts;
    }

    // The texts of one grid column, rows 1 to the last.
    static QStringList column(const grid::SpreadGrid& grid, int col)
    {
        QStringList texts;
        // Row 0 is left out, so entry 0 of the list is grid row 1. Note that text() takes the
        // column first.
        for (int row = 1; row <= grid.maxRows(); ++row)
            texts << grid.text(col, row);
        return texts;
    }

    // The result of load() is dereferenced unchecked, so the panel rows from SetUp must still be
    // there for it to find.
    MeetingInfo meeting(const panel::EvaluationKind& kind) { return *MeetingInfo::load(db(), kind); }

    // A new fixture object is made for each test, so queued answers and recorded messages do not
    // carry over to the next one.
    ScriptedUi m_ui;
};

} // namespace zcps::meeting::test
