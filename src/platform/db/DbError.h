#pragma once

#include <QSqlError>
#include <QString>

#include <stdexcept>

namespace zcps::db {

// A failed database operation: the engine's own code and text, and what we were doing.
// Windows catch it and decide what to show; nothing below the window layer shows a message.
class DbError : public std::runtime_error
{
public:
    DbError(QString code, QString text, QString purpose = {});
    static DbError fromSql(const QSqlError& error, const QString& purpose);

    const QString& code() const { return m_code; }
    const QString& text() const { return m_text; }
    const QString& purpose() const { return m_purpose; }

private:
    QString m_code;
    QString m_text;
    QString m_purpose;
};

} // namespace zcps::db
