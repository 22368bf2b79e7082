/*
 * Builds the error that database failures are thrown as, and sorts each failure into a cause. A
 * driver error enters through fromSql, which settles one code and one text, and goes on to driver,
 * where causeOf picks the cause and causeLine its Chinese sentence. The private constructor joins
 * that sentence with the driver's words but also keeps those words apart, so that explainedAs can
 * later swap the sentence. Errors built with the public constructor skip the sorting and carry
 * Cause::Other.
 */
#include "db/DbError.h"

#include <QRegularExpression>

namespace zcps::db {
namespace {

QString joined(const QString& line, const QString& driverText)
{
    // Text that already opens with the line is left alone, so the line does not appear twice.
    if (line.isEmpty() || driverText.startsWith(line))
        return driverText;
    // One line with the driver's words after ours: the error boxes keep their layout.
    return driverText.isEmpty() ? line : line + QLatin1Char(' ') + driverText;
}

std::string whatOf(const QString& purpose, const QString& text)
{
    return (purpose.isEmpty() ? text : purpose + QStringLiteral(": ") + text).toStdString();
}

// SQLite's primary result codes (the extended ones carry them in their low byte), as the file
// driver reports them.
enum SqliteCode
{
    kBusy = 5,
    kLocked = 6,
    kReadOnly = 8,
    kFull = 13,
    kConstraint = 19,
    kAuth = 23,
    kNotADatabase = 26,
};

} // namespace

// With no line to add, text() and driverText() are the same here.
DbError::DbError(QString code, QString text, QString purpose)
    : DbError(std::move(code), std::move(text), std::move(purpose), Cause::Other, QString())
{}

// The order matters: the base class is built first and the members follow in the order the header
// declares them. So purpose and driverText are still whole when whatOf and joined read them, and
// are moved from only afterwards. Declaring m_driverText before m_text would join the line with an
// emptied string.
DbError::DbError(QString code, QString driverText, QString purpose, Cause cause, const QString& line)
    : std::runtime_error(whatOf(purpose, joined(line, driverText))), m_code(std::move(code)),
      m_text(joined(line, driverText)), m_purpose(std::move(purpose)), m_driverText(std::move(driverText)),
      m_cause(cause)
{}

DbError DbError::fromSql(const QSqlError& error, const QString& purpose)
{
    QString code = error.nativeErrorCode();
    // Without an engine code, the number of Qt's error type stands in; causeOf leaves those small
    // numbers to its text patterns.
    if (code.isEmpty())
        code = QString::number(static_cast<int>(error.type()));
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    // Both texts are kept unless one already contains the other: driver text "Unable to fetch row"
    // and database text "database is locked" become "Unable to fetch row: database is locked".
    if (!error.driverText().isEmpty() && !text.contains(error.driverText()) && text != error.driverText())
        text = error.driverText() + QStringLiteral(": ") + text;
    return driver(code, text.trimmed(), purpose);
}

DbError DbError::driver(const QString& code, const QString& text, const QString& purpose)
{
    const Cause cause = causeOf(code, text);
    return DbError(code, text, purpose, cause, causeLine(cause));
}

DbError DbError::explainedAs(const QString& line, Cause cause) const
{
    // Starts from the driver's text, not m_text, so the new line replaces the old one instead of
    // being put before it.
    return DbError(m_code, m_driverText, m_purpose, cause, line);
}

// Tries the code first and the wording second, since a code does not depend on how a message is
// phrased. A code that names no cause falls through to the text patterns.
DbError::Cause DbError::causeOf(const QString& code, const QString& text)
{
    // Server codes are five-character SQLSTATEs; the file driver's are SQLite result codes.
    if (code.size() == 5) {
        if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
            code == QLatin1String("57P02") || code == QLatin1String("57P03"))
            return Cause::ConnectionLost;
        // A whole class of codes by its prefix: 23505, a duplicate key, lands here.
        if (code.startsWith(QLatin1String("23")))
            return Cause::Constraint;
        if (code == QLatin1String("53100"))
            return Cause::DiskFull;
        if (code == QLatin1String("25006"))
            return Cause::ReadOnly;
        if (code == QLatin1String("42501"))
            return Cause::PermissionDenied;
        if (code == QLatin1String("55P03"))
            return Cause::Locked;
    }
    bool numeric = false;
    const int number = code.toInt(&numeric);
    // 1 to 4 are also the kinds of error Qt reports where the engine gave no code.
    if (numeric && number > 4) {
        // Masking reduces an extended code to its primary one: 2067 is 8 * 256 + 19, so it counts
        // as kConstraint.
        switch (number & 0xff) {
        case kBusy:
        case kLocked:
            return Cause::Locked;
        case kReadOnly:
            return Cause::ReadOnly;
        case kFull:
            return Cause::DiskFull;
        case kConstraint:
            return Cause::Constraint;
        case kAuth:
            return Cause::PermissionDenied;
        case kNotADatabase:
            return Cause::NotADatabase;
        default:
            break;
        }
    }
    static const struct
    {
        const char* pattern;
        Cause cause;
    } texts[] = {
        {"no connection to the server|server closed the connection|terminating connection|"
         "connection is closed|connection to server .* lost|could not receive data from server|"
         "could not send data to server",
         Cause::ConnectionLost},
        {"database is locked|database table is locked", Cause::Locked},
        {"readonly database|read-only transaction|read-only file system", Cause::ReadOnly},
        {"disk is full|database or disk is full|no space left on device", Cause::DiskFull},
        {"not a database", Cause::NotADatabase},
        {"permission denied|access denied", Cause::PermissionDenied},
        {"constraint failed|violates .*constraint", Cause::Constraint},
    };
    // The first matching row wins, so the order of the table decides for a text that fits several.
    // The patterns may match anywhere in the text, since fromSql can put the driver's words in
    // front.
    for (const auto& t : texts) {
        const QRegularExpression re(QLatin1String(t.pattern), QRegularExpression::CaseInsensitiveOption);
        if (re.match(text).hasMatch())
            return t.cause;
    }
    return Cause::Other;
}

QString DbError::causeLine(Cause cause)
{
    // A new Cause needs its own case here; without one it gets the empty line, and joined then
    // shows the driver's text alone.
    switch (cause) {
    case Cause::Locked:
        return QStringLiteral("数据库文件正被其他程序使用（已被锁定），请稍后再试。");
    case Cause::ReadOnly:
        return QStringLiteral("数据库是只读的，不能写入：请检查数据库文件的只读属性和写入权限。");
    case Cause::DiskFull:
        return QStringLiteral("磁盘已满，数据无法写入：请腾出磁盘空间后再试。");
    case Cause::NotADatabase:
        return QStringLiteral("这个文件不是数据库文件，或者已经损坏。");
    case Cause::ConnectionLost:
        return QStringLiteral("与数据库服务器的连接中断。");
    case Cause::PermissionDenied:
        return QStringLiteral("没有权限：数据库或系统拒绝了这项操作。");
    case Cause::Constraint:
        return QStringLiteral("数据库拒绝了这项更改：数据不符合数据库的约束（例如重复的值或缺少必填的值）。");
    case Cause::Other:
        break;
    }
    return {};
}

} // namespace zcps::db
