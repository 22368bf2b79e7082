#include "db/Stream.h"

#include "db/DbError.h"

#include <QFile>

namespace zcps::db {

QByteArray loadFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QString::number(static_cast<int>(file.error())), file.errorString(),
                      QStringLiteral("read %1").arg(path));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != file.size())
        throw DbError(QString::number(static_cast<int>(file.error())), file.errorString(),
                      QStringLiteral("read %1").arg(path));
    return bytes;
}

} // namespace zcps::db
