/*
 * Writes a package as a zip with one database member and its header in the archive comment, and
 * unpacks one only after checking both. On the writing side the same two properties are read back
 * from a temporary neighbour of the target before it takes the target's place.
 */
#include "exchange/DataPackage.h"

#include "app/SafeFiles.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace zcps::exchange {

bool DataPackage::CompressWithComment(zip::BrellinZip& zip, const QString& sourceFile, const QString& zipFile,
                                      const QString& header)
{
    const QString comment = QLatin1String(PackageHeader::kMarker) + QLatin1Char(':') + header;
    return zip.ZipCompress(sourceFile, zipFile, comment, QStringLiteral("JQ")) > 0;
}

namespace {

// Removes a half-written file unless the job handed it on.
struct PartialFile
{
    // An empty path means there is nothing to remove.
    QString path;
    ~PartialFile()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

} // namespace

bool DataPackage::WritePackage(zip::BrellinZip& zip, const QString& member, const QString& target,
                               const QString& header)
{
    const QFileInfo targetInfo(target);
    // Placed in the target's own folder so that the final rename stays within one file system; the
    // random name keeps two writers apart.
    PartialFile partial{targetInfo.absoluteDir().filePath(
        QStringLiteral(".~") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".part"))};
    if (!CompressWithComment(zip, member, partial.path, header))
        return false;
    // Read back before it replaces anything: a full disk must not pass for a package.
    const std::optional<PackageHeader> written = ReadHeader(zip, partial.path);
    // The header must come back character for character, and the archive must list exactly
    // kMemberName, so member has to be a file of that name.
    if (checkWrittenFile(partial.path) || !written || written->text() != header ||
        zip.ZipMembers(partial.path) != QStringList{QLatin1String(kMemberName)})
        return false;
    if (std::rename(QFile::encodeName(partial.path).constData(),
                    QFile::encodeName(targetInfo.absoluteFilePath()).constData()) != 0)
        return false;
    // Disarms the clean-up, since the temporary name no longer exists. On each earlier return the
    // destructor removes the file.
    partial.path.clear();
    return true;
}

int DataPackage::CheckAndExtract(zip::BrellinZip& zip, const QString& zipFile, const QString& targetFolder,
                                 const QString& marker)
{
    if (!PackageHeader::parse(zip.ZipGetComment(zipFile), marker))
        return kNotAPackage;
    // Only the exchange database may come out of a package, and only into the target folder.
    const std::optional<QStringList> members = zip.ZipMembers(zipFile);
    // A missing list, an extra member or a different name all end here, before anything is
    // unpacked.
    if (!members || *members != QStringList{QLatin1String(kMemberName)})
        return kNotAPackage;
    return zip.ZipExtract(zipFile, targetFolder) > 0 ? kExtracted : kExtractFailed;
}

std::optional<PackageHeader> DataPackage::ReadHeader(zip::BrellinZip& zip, const QString& zipFile)
{
    return PackageHeader::parse(zip.ZipGetComment(zipFile));
}

} // namespace zcps::exchange
