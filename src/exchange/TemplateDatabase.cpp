/*
 * Finds the template database below a program folder and copies it over a target through a
 * temporary file. The copy runs its checks first (template present, target not the template, input
 * acceptable), so a refusal there happens before the target is touched. After that the data moves
 * in chunks, and only the final commit puts the new file in place. The overloads without a folder
 * use the running program's own.
 */
#include "exchange/TemplateDatabase.h"

#include "app/InputFiles.h"
#include "app/SafeFiles.h"
#include "app/Session.h"
#include "db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zcps::exchange {
namespace {

// The entry of `folder` named `name` in any letter case; an exact match wins.
QString entryIgnoringCase(const QString& folder, const QString& name, QDir::Filters kind)
{
    const QDir dir(folder);
    // Tried first so that, on a file system that tells case apart, "Data.mdb" is taken even when
    // "DATA.MDB" lies beside it. This test accepts an entry of either kind, file or folder.
    if (QFileInfo(dir.filePath(name)).exists())
        return dir.filePath(name);
    // Hidden and system entries are listed too; without these flags a template with such an
    // attribute would count as absent.
    const QStringList entries = dir.entryList(kind | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

db::DbError copyError(const QString& code, const QString& text)
{
    return db::DbError(code, text, QStringLiteral("copy the template database"));
}

} // namespace

QString TemplateDatabase::find(const QString& programFolder)
{
    const QString folder = entryIgnoringCase(programFolder, QStringLiteral("SendData"), QDir::Dirs);
    if (folder.isEmpty())
        return {};
    const QString file = entryIgnoringCase(folder, QStringLiteral("Data.mdb"), QDir::Files);
    // The exact-name match does not look at the kind of entry, so a folder called "Data.mdb" is
    // ruled out here.
    return file.isEmpty() || !QFileInfo(file).isFile() ? QString() : QFileInfo(file).absoluteFilePath();
}

QString TemplateDatabase::find()
{
    return find(programFolder());
}

void TemplateDatabase::copyTo(const QString& target, const QString& programFolder)
{
    const QString source = find(programFolder);
    if (source.isEmpty())
        throw copyError(QStringLiteral("template"), QStringLiteral("模版库 SendData/Data.mdb 不存在"));
    const QFileInfo targetInfo(target);
    // Made absolute so that a relative target can be compared with the source path. The canonical
    // comparison below also catches a link to the template, but works only for a target that
    // exists.
    const QString targetPath = targetInfo.absoluteFilePath();
    // Names compare without regard to case, as on the file systems the files travel to.
    if (QDir::cleanPath(targetPath).compare(QDir::cleanPath(source), Qt::CaseInsensitive) == 0 ||
        (targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(source).canonicalFilePath()))
        throw copyError(QStringLiteral("same file"), QStringLiteral("模版库不能复制到它自身"));

    if (const QString problem = inputFileProblem(source, inputLimit::kDatabase); !problem.isEmpty())
        throw copyError(QStringLiteral("75"), problem);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw copyError(QStringLiteral("copy"), QStringLiteral("%1: %2").arg(source, in.errorString()));
    // Until commit() the bytes go to a temporary file; leaving the function by an exception
    // discards it and keeps the old target.
    QSaveFile out(targetPath);
    if (!out.open(QIODevice::WriteOnly))
        throw copyError(QStringLiteral("copy"), QStringLiteral("%1: %2").arg(targetPath, out.errorString()));
    while (!in.atEnd()) {
        // Reads at most 1048576 bytes at a time, so memory use does not grow with the template: a
        // file of 2.5 such units takes three rounds.
        const QByteArray chunk = in.read(1 << 20);
        // A read error need not set atEnd(), so without this exit the loop could spin; the check
        // after the loop turns the error into an exception.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        // A short write is a full disk: the copy must not be committed as if it were whole.
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            const FileError error = incompleteWrite(targetPath);
            throw copyError(error.code, error.text);
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        throw copyError(QStringLiteral("copy"), QStringLiteral("%1: %2").arg(source, in.errorString()));
    }
    // Flushing and renaming can still fail here, so the copy counts as done only when commit()
    // returns true.
    if (!out.commit())
        throw copyError(QStringLiteral("copy"), QStringLiteral("%1: %2").arg(targetPath, out.errorString()));
}

void TemplateDatabase::copyTo(const QString& target)
{
    copyTo(target, programFolder());
}

} // namespace zcps::exchange
