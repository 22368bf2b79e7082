/*
 * Carries out a judge's login against the database of one evaluation side. run fills a new
 * Session, opens its connection and calls checkAndMark, which finds the meeting and the account
 * and then sets the account's EnterSign. Setting the mark is the last step that can fail, so a
 * refusal or database error before it leaves the account free for another try. The session reaches
 * the caller only with an Admitted outcome.
 */
#include "judging/JudgeLogin.h"

#include "app/Session.h"
#include "db/DbError.h"
#include "lists/MeritOrderClause.h"
#include "startup/ConnectionOpener.h"
#include "startup/LoginFile.h"

namespace zcps::judging {
namespace {

constexpr int kTimeoutSeconds = 20;

JudgeLoginOutcome refused(const QString& message, const QString& title, ui::Icon icon)
{
    // kind is not set because a new outcome is already Refused.
    JudgeLoginOutcome outcome;
    outcome.message = message;
    outcome.title = title;
    outcome.icon = icon;
    return outcome;
}

JudgeLoginOutcome info(const QString& message)
{
    return refused(message, QStringLiteral("提示"), ui::Icon::Information);
}

bool openConnection(Session& session)
{
    // The demo and one-machine offices keep their database in a file; a file path opens that.
    if (db::Connection::isFilePath(session.DataSource))
        return startup::openFileConnection(session, kTimeoutSeconds);
    return startup::openServerConnection(session, kTimeoutSeconds);
}

JudgeLoginOutcome checkAndMark(Session& session, const panel::EvaluationKind& kind,
                               const std::function<void()>& beforeMark)
{
    db::Connection& db = session.MainConnection;
    QSqlQuery meeting = db.query(
        QStringLiteral("SELECT SenateID, StartState FROM %1 ORDER BY RID LIMIT 1").arg(kind.currentTable));
    if (!meeting.next())
        return refused(QStringLiteral("当前无法开始评审！"), QStringLiteral("提示"), ui::Icon::Critical);
    const QVariant panelValue = meeting.value(0);
    const QVariant startState = meeting.value(1);
    // The values above were copied out first, as moving on loses the row. Reading to the end
    // finishes this statement before the later ones, among them an update, run on the same
    // connection.
    while (meeting.next()) {
    }
    if (panelValue.isNull() || panelValue.toString().trimmed().isEmpty())
        return info(QStringLiteral("当前未设置评审会议，现在无法登录！"));
    // Only the console's "1" opens voting; a meeting never started has nothing or "0".
    if (startState.isNull() || startState.toString().trimmed().isEmpty() ||
        startState.toString() == QLatin1String("0"))
        return info(QStringLiteral("当前评审会未启动，现在无法登录！"));
    const int senateId = panelValue.toInt();

    QSqlQuery account = db.query(
        QStringLiteral("SELECT BallotSign FROM %1 WHERE SenateId = ? AND UserName = ? AND PassWord = ?")
            .arg(kind.accountTable),
        {senateId, session.LoginUserName, session.LoginPassword});
    if (!account.next()) {
        return refused(QStringLiteral("用户名或密码输入错误，请重新输入！"), QStringLiteral("系统提示"),
                       ui::Icon::Critical);
    }
    const QString ballotSign = account.value(0).toString();
    while (account.next()) {
    }

    // Written once the account is found, so a wrong user name never replaces the remembered one,
    // while an account refused below as already logged in is still remembered. The password is not
    // among the values.
    startup::LoginFile::writeReporting({session.DataSource, session.LoginUserName, session.DbName});

    // The merit candidate statement orders by the office's clause; without it nobody is listed.
    if (!kind.isTitle())
        lists::MeritOrderClause::LoadMeritOrderClause(session);

    if (beforeMark)
        beforeMark();
    // One conditional update both checks and sets the mark, so of two clients logging in with one
    // account at the same moment only one gets in.
    const int marked =
        db.execute(QStringLiteral("UPDATE %1 SET EnterSign = '1' WHERE SenateId = ? AND UserName = ? "
                                  "AND PassWord = ? AND COALESCE(EnterSign, '0') <> '1'")
                       .arg(kind.accountTable),
                   {senateId, session.LoginUserName, session.LoginPassword});
    if (marked == 0)
        return info(QStringLiteral("当前用户已登录，无法再次登录系统！"));

    JudgeLoginOutcome outcome;
    outcome.kind = JudgeLoginOutcome::Kind::Admitted;
    outcome.senateId = senateId;
    // Anything but exactly "1", a null included, becomes "0", so the form has just two states to
    // handle.
    outcome.workState = ballotSign == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    return outcome;
}

} // namespace

JudgeLoginOutcome JudgeLogin::run(const JudgeLoginInput& input, const std::function<void()>& beforeMark)
{
    // The session is filled before the checks because openConnection and checkAndMark read their
    // values from it, not from input.
    auto session = std::make_shared<Session>();
    session->LoginUserName = input.userName;
    session->LoginPassword = input.password;
    session->DataSource = input.server;
    session->DbName = input.dbName;
    // trimmed() serves the test alone; a name with blanks around it goes on unchanged.
    if (input.server.trimmed().isEmpty())
        return info(QStringLiteral("请输入服务器名称！"));
    if (input.userName.trimmed().isEmpty())
        return info(QStringLiteral("请输入用户名！"));
    if (!openConnection(*session)) {
        JudgeLoginOutcome outcome;
        outcome.kind = JudgeLoginOutcome::Kind::Reported;
        return outcome;
    }
    JudgeLoginOutcome outcome;
    try {
        // Only database errors become a refusal here; other exceptions pass on to the caller.
        outcome = checkAndMark(*session, panel::EvaluationKind::of(input.evaluation), beforeMark);
    } catch (const db::DbError& e) {
        return refused(ui::errorWithLabels(QStringLiteral("系统发生错误"), e.code(), e.text()),
                       QStringLiteral("系统提示"), ui::Icon::Critical);
    }
    // For any other outcome the local pointer is the session's only owner, so the session ends on
    // return.
    if (outcome.admitted())
        outcome.session = std::move(session);
    return outcome;
}

} // namespace zcps::judging
