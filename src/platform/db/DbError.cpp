#include "db/DbError.h"

namespace zcps::db {

DbError::DbError(QString code, QString text, QString purpose)
    : std::runtime_error((purpose.isEmpty() ? text : purpose + QStringLiteral(": ") + text).toStdString()),
      m_code(std::move(code)), m_text(std::move(text)), m_purpose(std::move(purpose))
{
}

DbError DbError::fromSql(const QSqlError& error, const QString& purpose)
{
    QString code = error.nativeErrorCode();
    if (code.isEmpty())
        code = QString::number(static_cast<int>(error.type()));
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    if (!error.driverText().isEmpty() && !text.contains(error.driverText()) && text != error.driverText())
        text = error.driverText() + QStringLiteral(": ") + text;
    return DbError(code, text.trimmed(), purpose);
}

} // namespace zcps::db
