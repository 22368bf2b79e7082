#pragma once

#include "exchange/PackageHeader.h"
#include "zip/BrellinZip.h"

#include <optional>
#include <QString>

namespace zcps::exchange {

// Writing and opening data packages: a ".JYK" zip whose one member is the exchange database
// "~Temp.mdb" and whose archive comment is the package header.
class DataPackage
{
public:
    static constexpr auto kMemberName = "~Temp.mdb";

    // Results of CheckAndExtract.
    static constexpr int kExtractFailed = 0;
    static constexpr int kExtracted = 1;
    static constexpr int kNotAPackage = 2;

    // Packs sourceFile into zipFile with "BrellinJQ:" + header as the comment; true on success.
    [[nodiscard]] static bool CompressWithComment(zip::BrellinZip& zip, const QString& sourceFile,
                                                  const QString& zipFile, const QString& header);

    // Writes the package of both writers: packs member with the header into a file beside target,
    // reads it back, and renames it over target only when it is complete, so a failed write leaves
    // an existing target as it was and nothing beside it. True when target holds the new package.
    [[nodiscard]] static bool WritePackage(zip::BrellinZip& zip, const QString& member, const QString& target,
                                           const QString& header);

    // kNotAPackage when the comment's marker differs from marker (letter case aside), the header has
    // fewer than five fields, or the archive holds anything but the single member "~Temp.mdb":
    // then nothing is written. Otherwise extracts into targetFolder: kExtracted, or kExtractFailed.
    [[nodiscard]] static int CheckAndExtract(zip::BrellinZip& zip, const QString& zipFile,
                                             const QString& targetFolder, const QString& marker);

    // The header of a package for the receive dialog; nullopt when it is no valid header.
    [[nodiscard]] static std::optional<PackageHeader> ReadHeader(zip::BrellinZip& zip,
                                                                 const QString& zipFile);
};

} // namespace zcps::exchange
