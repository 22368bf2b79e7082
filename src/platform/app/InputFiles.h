#pragma once

#include <QByteArray>
#include <QString>

namespace zcps {

// How large a file of each kind that the programs read may be. Far above what a real file of the
// kind holds, so only a file that is something else (a device behind a link, a runaway file) is
// refused before it fills the memory.
namespace inputLimit {
constexpr qint64 kLoginFile = 64 * 1024;
constexpr qint64 kVoteFile = 8 * 1024 * 1024;
constexpr qint64 kTemplate = 64 * 1024 * 1024;         // report templates, Word templates and forms
constexpr qint64 kDocument = 256 * 1024 * 1024;        // papers and other documents stored in a set
constexpr qint64 kDatabase = 8LL * 1024 * 1024 * 1024; // packages, exchange files, databases
} // namespace inputLimit

// Why a file may not be read, as a message for the user; empty when it may. The file must be a
// regular file (a link to one is followed) of at most limit bytes. A missing file is no problem
// here: the caller reports it as it always did.
[[nodiscard]] QString inputFileProblem(const QString& path, qint64 limit);

// A whole file read into memory, never more than its limit.
struct InputFile
{
    QByteArray bytes;
    QString problem; // empty when read

    [[nodiscard]] bool ok() const { return problem.isEmpty(); }
};

// Reads a file that inputFileProblem accepts. Reading stops one byte past the limit, so a file
// that grows or reports no size is refused as well. A missing or unreadable file gives the
// system's own text.
[[nodiscard]] InputFile readInputFile(const QString& path, qint64 limit);

} // namespace zcps
