#pragma once

#include <optional>
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

namespace zcps {

// Why a file could not be written: the system's error number and text.
struct FileError
{
    QString code;
    QString text;
};

// Who may read a written file: as the folder's defaults allow, or its owner alone (files that carry a
// password).
enum class FileAccess
{
    Default,
    OwnerOnly
};

// Writes bytes as the complete new contents of path: into a temporary file beside it, renamed over
// the target only once every write and the flush succeeded; the size on disk is checked after. A
// full disk is therefore never taken for success, and on failure the old file stays as it was.
[[nodiscard]] std::optional<FileError> writeWholeFile(const QString& path, const QByteArray& bytes,
                                                      FileAccess access = FileAccess::Default);

// Why a file could not be created at path: in the user's words where the cause is plain (the
// folder is missing or may not be written), else the system's text.
[[nodiscard]] FileError createError(const QString& path, const QFileDevice& file);

// The error of a file that was written only in part: most likely the disk is full.
[[nodiscard]] FileError incompleteWrite(const QString& path);

// Checks a file written elsewhere (a temporary file made by a library) before it is put in place:
// it must exist as a regular file of at least minimumSize bytes.
[[nodiscard]] std::optional<FileError> checkWrittenFile(const QString& path, qint64 minimumSize = 1);

// Why a chosen file may not receive an export or a package.
enum class TargetProblem
{
    None,
    ProgramFile, // the program folder's database, login file, exchange template or a summary form
    NotAFile,    // a device, folder, pipe or socket: replacing it would destroy it
};

// The program folder's own files that nothing may be exported over.
[[nodiscard]] QStringList programOwnFiles();

// alsoProtected: further files to refuse, such as the database the session has open.
[[nodiscard]] TargetProblem exportTargetProblem(const QString& path, const QStringList& alsoProtected = {});
// The message that refuses such a target (title "系统提示", critical icon).
[[nodiscard]] QString refusedTargetMessage(TargetProblem problem);

} // namespace zcps
