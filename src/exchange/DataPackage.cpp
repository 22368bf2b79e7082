#include "exchange/DataPackage.h"

namespace zcps::exchange {

bool DataPackage::CompressWithComment(zip::BrellinZip& zip, const QString& sourceFile, const QString& zipFile,
                                      const QString& header)
{
    const QString comment = QLatin1String(PackageHeader::kMarker) + QLatin1Char(':') + header;
    return zip.ZipCompress(sourceFile, zipFile, comment, QStringLiteral("JQ")) > 0;
}

int DataPackage::CheckAndExtract(zip::BrellinZip& zip, const QString& zipFile, const QString& targetFolder,
                                 const QString& marker)
{
    if (!PackageHeader::parse(zip.ZipGetComment(zipFile), marker))
        return kNotAPackage;
    // Only the exchange database may come out of a package, and only into the target folder.
    const std::optional<QStringList> members = zip.ZipMembers(zipFile);
    if (!members || *members != QStringList{QLatin1String(kMemberName)})
        return kNotAPackage;
    return zip.ZipExtract(zipFile, targetFolder) > 0 ? kExtracted : kExtractFailed;
}

std::optional<PackageHeader> DataPackage::ReadHeader(zip::BrellinZip& zip, const QString& zipFile)
{
    return PackageHeader::parse(zip.ZipGetComment(zipFile));
}

} // namespace zcps::exchange
