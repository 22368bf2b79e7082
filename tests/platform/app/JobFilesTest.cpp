/*
 * Checks how long a job's temporary files live and how the sweep at program start tells abandoned
 * ones from those still in use. The names carry a process id and a mark for the machine, and
 * sweepStaleJobFiles has to decide by these. To get stale names without killing a job, the tests
 * take a name made for the running process and put the id of an ended process into it.
 */
#include "app/JobFiles.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

using namespace zcps;

namespace {

// The id of a process that has ended.
qint64 endedProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    if (!process.waitForStarted())
        return 0;
    // The id has to be read before waitForFinished, because QProcess gives 0 once the process is
    // no longer running.
    const qint64 pid = process.processId();
    EXPECT_TRUE(process.waitForFinished());
    return pid;
}

// A name as a job of process pid makes it.
QString ofProcess(QString name, qint64 pid)
{
    // With 500 as the running process and 42 as pid, zcps-p500h becomes zcps-p42h. The closing h
    // keeps a shorter id from matching the start of a longer one, and the machine mark after it
    // stays as it was.
    return name.replace(QStringLiteral("zcps-p%1h").arg(QCoreApplication::applicationPid()),
                        QStringLiteral("zcps-p%1h").arg(pid));
}

} // namespace

TEST(JobFiles, job_files_are_gone_when_the_job_ends)
{
    // The paths are kept outside the block because the temporary objects remove their files in
    // their destructors at its end.
    QString folder;
    QString file;
    {
        QTemporaryDir job(jobFolderTemplate(QStringLiteral("receive")));
        ASSERT_TRUE(job.isValid());
        folder = job.path();
        QTemporaryFile beside(
            jobFileTemplate(QDir(test::programFolder()).filePath(QStringLiteral("Data.mdb"))));
        ASSERT_TRUE(beside.open());
        file = beside.fileName();
        EXPECT_TRUE(QFileInfo::exists(folder));
        EXPECT_TRUE(QFileInfo::exists(file));
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(JobFiles, the_start_removes_what_ended_processes_left_and_nothing_else)
{
    const qint64 ended = endedProcess();
    ASSERT_GT(ended, 0);
    const QDir program(test::programFolder());
    ASSERT_TRUE(program.mkpath(QStringLiteral("Backup")));
    const QString data = program.filePath(QStringLiteral("Data.mdb"));
    const QString backup = program.filePath(QStringLiteral("Backup/Data.bak"));

    // Left by a killed job: a folder in the temporary folder, files beside the database and a backup.
    const QString staleFolder = ofProcess(QString(jobFolderTemplate(QStringLiteral("send")))
                                              .replace(QStringLiteral("XXXXXX"), QStringLiteral("abc123")),
                                          ended);
    // The folder has content, so the sweep must remove a whole tree and not just an empty folder.
    ASSERT_TRUE(QDir().mkpath(staleFolder + QStringLiteral("/inner")));
    test::writeFile(staleFolder + QStringLiteral("/inner/~Temp.mdb"), "x");
    // Qt's temporary classes would fill in the XXXXXX themselves, but such an object would also
    // delete the file when it ends, so the name is completed by hand.
    const QString staleFile = ofProcess(
        QString(jobFileTemplate(data)).replace(QStringLiteral("XXXXXX"), QStringLiteral("abc123")), ended);
    const QString staleHidden = ofProcess(jobFileBeside(data), ended);
    const QString staleBackup = ofProcess(
        QString(jobFileTemplate(backup)).replace(QStringLiteral("XXXXXX"), QStringLiteral("abc123")), ended);
    for (const QString& path :
         {staleFile, staleHidden, QString(staleHidden + QStringLiteral("-journal")), staleBackup})
        test::writeFile(path, "x");

    // Kept: the files of this running process, those another machine sharing the folder made, and
    // files of the user's that only look alike.
    QTemporaryDir running(jobFolderTemplate(QStringLiteral("receive")));
    ASSERT_TRUE(running.isValid());
    const QString ownFile = jobFileBeside(data);
    test::writeFile(ownFile, "x");
    QString otherMachine = staleFile;
    // The process id is still the ended one and only the machine mark differs. An id says nothing
    // about processes on another machine, so this file must stay.
    otherMachine.replace(QRegularExpression(QStringLiteral("h[0-9a-f]{8}-")), QStringLiteral("h00000000-"));
    // The name with pabc has letters where the process id belongs, so it is no job name although
    // it begins like one.
    const QString userFiles[] = {program.filePath(QStringLiteral("notes.tmp")), data,
                                 program.filePath(QStringLiteral("Data.mdb.zcps-pabc-1.tmp")), otherMachine};
    for (const QString& path : userFiles)
        test::writeFile(path, "x");

    // The five are the folder, the two files beside the database, the journal and the file beside
    // the backup. More may be removed, because the temporary folder is shared with other runs.
    EXPECT_GE(sweepStaleJobFiles(program.path()), 5);
    for (const QString& path : {staleFolder, staleFile, staleHidden, staleBackup})
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(running.path()));
    EXPECT_TRUE(QFileInfo::exists(ownFile));
    for (const QString& path : userFiles)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}
