#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace zcps::db {

// A failed database operation: the engine's own code and text, and what we were doing.
// Windows catch it and decide what to show; nothing below the window layer shows a message.
// Where the driver's text names a cause users meet often, text() begins with a Chinese line
// naming it; the driver's own text follows it, for the record.
class DbError : public std::runtime_error
{
public:
    enum class Cause
    {
        Other,
        Locked,           // another program holds the database file (or the rows) locked
        ReadOnly,         // the database or its file takes no writes
        DiskFull,         // no room left to write
        NotADatabase,     // the file is not a database (or is damaged)
        ConnectionLost,   // the server connection is closed or was ended
        PermissionDenied, // the database or the system refused for lack of rights
        Constraint,       // the database refused the change (a key, a required value, a check)
    };

    DbError(QString code, QString text, QString purpose = {});
    static DbError fromSql(const QSqlError& error, const QString& purpose);
    // An error in the driver's or the system's own words: gets the Chinese line of its cause.
    static DbError driver(const QString& code, const QString& text, const QString& purpose);

    const QString& code() const { return m_code; }
    const QString& text() const { return m_text; }
    const QString& purpose() const { return m_purpose; }
    Cause cause() const { return m_cause; }
    // The database is away for now (the server gone, the file locked by another program): worth
    // telling the user to wait and try again, not a fault of what they did.
    [[nodiscard]] bool isPause() const
    {
        return m_cause == Cause::ConnectionLost || m_cause == Cause::Locked;
    }
    // The driver's or system's own text, without the Chinese line.
    const QString& driverText() const { return m_driverText; }

    // The same error, its Chinese line replaced by one that says more (what became of the work).
    [[nodiscard]] DbError explainedAs(const QString& line, Cause cause) const;

    // The cause a driver's code and text name, and its Chinese line (empty for Other).
    [[nodiscard]] static Cause causeOf(const QString& code, const QString& text);
    [[nodiscard]] static QString causeLine(Cause cause);

private:
    DbError(QString code, QString driverText, QString purpose, Cause cause, const QString& line);

    QString m_code;
    QString m_text;
    QString m_purpose;
    QString m_driverText;
    Cause m_cause = Cause::Other;
};

} // namespace zcps::db
