/*
 * Reads a whole file through readInputFile under the kDocument limit, turning a failed read into a
 * DbError.
 */
#include "db/Stream.h"

#include "app/InputFiles.h"
#include "db/DbError.h"

#include <QFile>

namespace zcps::db {

QByteArray loadFileBytes(const QString& path)
{
    InputFile file = readInputFile(path, inputLimit::kDocument);
    if (!file.ok())
        throw DbError(QStringLiteral("75"), file.problem, QStringLiteral("read %1").arg(path));
    return std::move(file.bytes);
}

} // namespace zcps::db
