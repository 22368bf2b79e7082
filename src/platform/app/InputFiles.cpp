/*
 * Guards file reading by type and size. inputFileProblem judges by what the file system reports;
 * readInputFile repeats that check, then reads and measures the bytes it really got, so a wrong
 * reported size is caught too.
 */
#include "app/InputFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zcps {
namespace {

QString sizeText(qint64 bytes)
{
    // Whole-number division drops the remainder, so the text is exact only for whole units:
    // 8388608 bytes give "8 MB", 1536 bytes give "1 KB".
    if (bytes >= 1024 * 1024 * 1024)
        return QStringLiteral("%1 GB").arg(bytes / (1024 * 1024 * 1024));
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    return QStringLiteral("%1 KB").arg(bytes / 1024);
}

QString tooLarge(const QString& path, qint64 limit)
{
    return QStringLiteral("文件“%1”超过%2，不是本系统能读取的文件，不能读取！")
        .arg(QDir::toNativeSeparators(path), sizeText(limit));
}

} // namespace

QString inputFileProblem(const QString& path, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (!info.isFile())
        return QStringLiteral("“%1”不是普通文件（可能是文件夹、设备或管道），不能读取！")
            .arg(QDir::toNativeSeparators(path));
    if (info.size() > limit)
        return tooLarge(path, limit);
    return {};
}

InputFile readInputFile(const QString& path, qint64 limit)
{
    InputFile result;
    result.problem = inputFileProblem(path, limit);
    if (!result.ok())
        return result;
    // A missing file has passed the check above and fails here on opening, which supplies the
    // system's message.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem =
            QStringLiteral("无法读取文件“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    // The extra byte tells a full file from an oversized one: with a limit of 65536, a result of
    // 65537 bytes means too large.
    result.bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        result.problem =
            QStringLiteral("无法读取文件“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString());
        // Partial content is thrown away, so bytes is empty whenever problem is set.
        result.bytes.clear();
    } else if (result.bytes.size() > limit) {
        result.problem = tooLarge(path, limit);
        result.bytes.clear();
    }
    return result;
}

} // namespace zcps
