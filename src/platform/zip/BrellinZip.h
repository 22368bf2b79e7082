#pragma once

#include <functional>
#include <optional>
#include <QString>
#include <QStringList>

namespace zcps::zip {

// The zip component of the package jobs: one source file into a new zip with an archive comment,
// the comment read back, and extraction, with the percentage done reported while it works.
// Results above 0 mean success; the jobs test only those. Nothing here throws or shows a message.
class BrellinZip
{
public:
    using PercentCallback = std::function<void(int percent)>;

    // Receives 0 to 100 while compressing or extracting.
    void setTotalPercentDone(PercentCallback callback) { m_totalPercentDone = std::move(callback); }

    // Packs sourceFile into a new zipFile (an existing one is replaced) as its only member, under the
    // source's own file name, with comment as the archive comment (stored as UTF-8).
    // fixedText is the component's fixed argument ("JQ"); it changes nothing in the file.
    [[nodiscard]] int ZipCompress(const QString& sourceFile, const QString& zipFile, const QString& comment,
                                  const QString& fixedText);

    // The archive comment as ZipCompress stored it; empty when there is none or the file is no zip.
    // Comments that are not UTF-8 are read as GB18030.
    [[nodiscard]] QString ZipGetComment(const QString& zipFile);

    // The member names in archive order; nullopt when the file is no readable zip.
    [[nodiscard]] std::optional<QStringList> ZipMembers(const QString& zipFile);

    // Unpacks every member into destinationFolder under its own name. A member whose name holds
    // a path (separators, "..", a drive) fails the whole call before anything is written.
    // Each file appears only once it is complete.
    [[nodiscard]] int ZipExtract(const QString& zipFile, const QString& destinationFolder);

    // What went wrong in the last call that failed, for diagnostics.
    [[nodiscard]] const QString& lastError() const { return m_lastError; }

private:
    friend struct ProgressSink;
    void reportPercent(int percent);
    int fail(const QString& text);

    PercentCallback m_totalPercentDone;
    int m_lastPercent = -1;
    QString m_lastError;
};

} // namespace zcps::zip
