/*
 * Reads and changes the marks on a panel's judge accounts: EnterSign for logged in, BallotSign for
 * ballot submitted. read runs two count statements that stay prepared in the object for later
 * ticks, and dynamicInfo turns the resulting Tick into text. accounts builds its statement anew
 * for each call.
 */
#include "meeting/console/VoterStatus.h"

#include "db/Connection.h"
#include "db/PreparedStatement.h"
#include "panel/JudgeAccountStore.h"

#include <QSqlQuery>

namespace zcps::meeting {

VoterStatus::VoterStatus(db::Connection& connection, const panel::EvaluationKind& kind)
    : m_connection(connection), m_kind(kind)
{}

// Defined here because the unique_ptr members need the complete PreparedStatement type to delete
// it, and the header only declares it.
VoterStatus::~VoterStatus() = default;

VoterStatus::Tick VoterStatus::read(int panel, int judges)
{
    if (!m_loggedIn) {
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SenateId = ? AND %2 = '1'");
        m_loggedIn = std::make_unique<db::PreparedStatement>(
            m_connection, count.arg(m_kind.accountTable, QStringLiteral("EnterSign")));
        m_voted = std::make_unique<db::PreparedStatement>(
            m_connection, count.arg(m_kind.accountTable, QStringLiteral("BallotSign")));
    }
    Tick tick;
    tick.loggedIn = m_loggedIn->scalar({panel}).toInt();
    tick.voted = m_voted->scalar({panel}).toInt();
    tick.notVoted = judges - tick.voted;
    return tick;
}

QList<VoterStatus::Account> VoterStatus::accounts(int panel, int view) const
{
    QString condition;
    switch (view) {
    case int(View::Voted):
        condition = QStringLiteral("BallotSign = '1'");
        break;
    case int(View::NotVoted):
        // A Null BallotSign counts as not voted; without COALESCE the comparison would be Null and
        // the row would be missing.
        condition = QStringLiteral("COALESCE(BallotSign, '') <> '1'");
        break;
    case int(View::Online):
        condition = QStringLiteral("EnterSign = '1'");
        break;
    default:
        return {};
    }
    QList<Account> list;
    QSqlQuery q = m_connection.query(
        QStringLiteral("SELECT username, password FROM %1 WHERE SenateId = ? AND %2 ORDER BY RID")
            .arg(m_kind.accountTable, condition),
        {panel});
    while (q.next())
        list << Account{q.value(0).toString(), q.value(1).toString()};
    return list;
}

int VoterStatus::release(int panel, const QString& password, const QString& username)
{
    // clearLoginMark takes the user name before the password, the reverse of this method; both are
    // QString, so the compiler would not notice a swap.
    return panel::JudgeAccountStore(m_connection, m_kind).clearLoginMark(panel, username, password);
}

void VoterStatus::setVotingOpen(bool open)
{
    m_connection.execute(QStringLiteral("UPDATE %1 SET StartState = ?").arg(m_kind.currentTable),
                         {open ? QStringLiteral("1") : QStringLiteral("0")});
}

QString VoterStatus::dynamicInfo(int judges, const Tick& tick)
{
    const QString crlf = QStringLiteral("\r\n");
    // The empty entries become blank lines, so the text starts with a line break and each figure
    // has an empty line above it.
    return QStringList{QString(), QStringLiteral("本次参评评委共　%1 人；").arg(judges),
                       QString(), QStringLiteral("现已登录系统 %1 人；").arg(tick.loggedIn),
                       QString(), QStringLiteral("已完成投票 %1 人； ").arg(tick.voted),
                       QString(), QStringLiteral("未完成投票 %1 人；").arg(tick.notVoted)}
        .join(crlf);
}

QString VoterStatus::clockText(const QTime& time)
{
    return QStringLiteral("当前时间：") + time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace zcps::meeting
