#include "app/SafeFiles.h"

#include "app/Session.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zcps {
namespace {

FileError errorOf(const QFileDevice& file)
{
    return {QString::number(int(file.error())), file.errorString()};
}

// A write the system cut short comes back without a reason, shown as a bare "未知错误"; on a
// regular file that means the disk (or the file-size limit) is full.
FileError writeErrorOf(const QFileDevice& file, const QString& path)
{
    if (file.errorString() == QFile().errorString())
        return incompleteWrite(path);
    return errorOf(file);
}

bool sameFile(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

FileError createError(const QString& path, const QFileDevice& file)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        return {QString::number(int(file.error())), QStringLiteral("文件夹不存在")};
    if (!folder.isWritable())
        return {QString::number(int(file.error())), QStringLiteral("没有写入权限")};
    return errorOf(file);
}

// ENOSPC's number: what a short file most likely means.
FileError incompleteWrite(const QString& path)
{
    return {QStringLiteral("28"), QStringLiteral("%1: 文件未完整写入（磁盘空间可能已满）").arg(path)};
}

std::optional<FileError> writeWholeFile(const QString& path, const QByteArray& bytes, FileAccess access)
{
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return createError(path, file);
        // Narrowed before any byte is written, so the content is never readable by others.
        if (access == FileAccess::OwnerOnly &&
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            const FileError error = errorOf(file);
            file.cancelWriting();
            return error;
        }
        // QSaveFile buffers: a write may "succeed" into the buffer and fail on the disk, and commit()
        // has been seen to report success then. Check the write, the flush and the error state.
        if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
            const FileError error = writeErrorOf(file, path);
            file.cancelWriting();
            return error;
        }
        if (!file.commit())
            return writeErrorOf(file, path);
    }
    if (QFileInfo(path).size() != bytes.size())
        return incompleteWrite(path);
    return std::nullopt;
}

std::optional<FileError> checkWrittenFile(const QString& path, qint64 minimumSize)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() < minimumSize)
        return incompleteWrite(path);
    return std::nullopt;
}

QStringList programOwnFiles()
{
    QStringList files;
    for (const char* name : {"Data.mdb", "Login.txt", "SendData/Data.mdb", "一览表模板.docx",
                             "职称一览表模板.docx", "评优一览表模板.docx"})
        files << programPath(QString::fromUtf8(name));
    return files;
}

TargetProblem exportTargetProblem(const QString& path, const QStringList& alsoProtected)
{
    const QFileInfo info(path);
    if (!info.exists())
        return TargetProblem::None;
    if (!info.isFile())
        return TargetProblem::NotAFile;
    for (const QString& own : programOwnFiles() + alsoProtected) {
        if (sameFile(path, own))
            return TargetProblem::ProgramFile;
    }
    return TargetProblem::None;
}

QString refusedTargetMessage(TargetProblem problem)
{
    switch (problem) {
    case TargetProblem::ProgramFile:
        return QStringLiteral("所选文件是本系统自身使用的文件，不能作为导出文件，请另选文件名！");
    case TargetProblem::NotAFile:
        return QStringLiteral("所选的不是普通文件，不能作为导出文件，请另选文件名！");
    case TargetProblem::None:
        break;
    }
    return {};
}

} // namespace zcps
