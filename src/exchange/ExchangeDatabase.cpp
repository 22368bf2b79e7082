/*
 * Opens one exchange file by absolute path, whatever the working directory later becomes.
 */
#include "exchange/ExchangeDatabase.h"

#include <QFileInfo>

namespace zcps::exchange {

ExchangeDatabase::ExchangeDatabase(const QString& path) : m_path(QFileInfo(path).absoluteFilePath())
{
    m_connection.open(m_path);
}

} // namespace zcps::exchange
