/*
 * Keeps the login rows of a panel's judges in the account table that the evaluation kind names,
 * and prepares new sets of them. The text from cleanStart feeds passwordSeries, which gives one
 * password per row; check looks for the first fault in the filled rows, and save swaps the stored
 * rows for the new ones. Those helpers are static and touch no database, while the other methods
 * share the connection and the kind, both held by reference, so both must outlive the store. save
 * calls neither check nor isVoting, so a caller has to ask them first.
 */
#include "panel/JudgeAccountStore.h"

#include "db/Connection.h"
#include "db/Transaction.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace zcps::panel {
namespace {

// At least one digit is needed, so an empty start is refused, and digits of other scripts do not
// count.
bool allDigits(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

// The decimal text one higher.
QString plusOne(QString digits)
{
    // Carries from the right as on paper: "199" becomes "190", then "100", then "200". A text of
    // nines runs off the left end, so "99" turns into "00" and the return after the loop puts a 1
    // in front, giving "100".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != QLatin1Char('9')) {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

// The first ten characters read as a number, written with at least width digits.
QString formatted(const QString& digits, int width)
{
    QString value = digits.left(10);
    qsizetype zeros = 0;
    // Stops one short of the end, so "000" still keeps a single "0".
    while (zeros < value.size() - 1 && value.at(zeros) == QLatin1Char('0'))
        ++zeros;
    value = value.mid(zeros);
    // Pads but does not cut: "7" at width 3 gives "007", while "100" at width 2 stays "100".
    return value.rightJustified(width, QLatin1Char('0'));
}

bool hasForbidden(const QString& text)
{
    return text.contains(QLatin1Char('"')) || text.contains(QLatin1Char(','));
}

} // namespace

JudgeAccountStore::JudgeAccountStore(db::Connection& connection, const EvaluationKind& kind)
    : m_connection(connection), m_kind(kind)
{}

int JudgeAccountStore::clearLoginMark(int panel, const QString& userName, const QString& password)
{
    // The seats of a panel share the user name, so the password is what picks the row. BallotSign
    // is left as it is.
    return m_connection.execute(
        QStringLiteral("UPDATE %1 SET EnterSign = '0' WHERE SenateId = ? AND username = ? AND password = ?")
            .arg(m_kind.accountTable),
        {panel, userName, password});
}

QList<JudgeAccount> JudgeAccountStore::accounts(int panel) const
{
    QList<JudgeAccount> list;
    QSqlQuery q =
        m_connection.query(QStringLiteral("SELECT username, password FROM %1 WHERE SenateId = ? ORDER BY RID")
                               .arg(m_kind.accountTable),
                           {panel});
    while (q.next())
        list.append({q.value(0).toString(), q.value(1).toString()});
    return list;
}

bool JudgeAccountStore::isVoting(int panel) const
{
    const QVariant open =
        m_connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SenateID = ? AND StartState = '1'")
                                .arg(m_kind.currentTable),
                            {panel});
    if (open.toInt() > 0)
        return true;
    // With no open row in the current table, a single mark left on an account row is still enough
    // to count as voting.
    const QVariant marked = m_connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SenateId = ? AND (EnterSign = '1' OR BallotSign = '1')")
            .arg(m_kind.accountTable),
        {panel});
    return marked.toInt() > 0;
}

void JudgeAccountStore::save(int panel, const QList<JudgeAccount>& accounts)
{
    db::Transaction transaction(m_connection);
    // The old rows go inside the same transaction as the inserts, so a failure halfway does not
    // leave the panel with part of its accounts.
    m_connection.execute(QStringLiteral("DELETE FROM %1 WHERE SenateId = ?").arg(m_kind.accountTable),
                         {panel});
    const QString insert =
        QStringLiteral("INSERT INTO %1 (SenateId, username, password, EnterSign) VALUES (?, ?, ?, '0')")
            .arg(m_kind.accountTable);
    for (const JudgeAccount& account : accounts)
        m_connection.execute(insert, {panel, account.username, account.password});
    transaction.commit();
}

std::optional<JudgeAccountStore::Problem> JudgeAccountStore::check(const QList<JudgeAccount>& accounts)
{
    QSet<QString> seen;
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        const JudgeAccount& account = accounts.at(i);
        const int row = static_cast<int>(i) + 1;
        if (account.username.isEmpty())
            return Problem{row, 1, QStringLiteral("用户名称不能为空，请重新设置！")};
        if (account.password.isEmpty())
            return Problem{row, 2, QStringLiteral("口令不能为空，请重新设置！")};
        if (hasForbidden(account.username))
            return Problem{row, 1, QStringLiteral("用户名称和口令中不能含有双引号或逗号！")};
        if (hasForbidden(account.password))
            return Problem{row, 2, QStringLiteral("用户名称和口令中不能含有双引号或逗号！")};
        // Compared in upper case, so "Ab1" and "aB1" clash. User names are not compared, since the
        // seats of a panel share one.
        const QString key = account.password.toUpper();
        if (seen.contains(key))
            return Problem{row, 2,
                           QStringLiteral("密码【%1】已经被分配使用，请重新设置！").arg(account.password)};
        seen.insert(key);
    }
    return std::nullopt;
}

QString JudgeAccountStore::cleanStart(const QString& typed)
{
    QString cleaned = typed.trimmed();
    // Trimming handles the ends; this takes out the plain spaces between digits, so " 12 3.4 "
    // ends as "1234". Other characters inside stay, and passwordSeries then refuses the text.
    cleaned.remove(QLatin1Char(' '));
    cleaned.remove(QLatin1Char('.'));
    return cleaned;
}

std::optional<QStringList> JudgeAccountStore::passwordSeries(const QString& start, int count)
{
    if (!allDigits(start))
        return std::nullopt;
    const int width = static_cast<int>(start.size());
    QStringList passwords;
    QString value = start;
    // The count runs on the full text in value, and only the copy put in the list is cut and
    // padded. From "08" three rows get "08", "09" and "10"; a count of zero gives an empty list,
    // not nullopt.
    for (int row = 0; row < count; ++row) {
        if (row > 0)
            value = plusOne(value);
        passwords << formatted(value, width);
    }
    return passwords;
}

} // namespace zcps::panel
