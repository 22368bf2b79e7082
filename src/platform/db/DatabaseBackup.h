#pragma once

#include "db/Connection.h"

#include <functional>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace zcps::db {

// Why a backup or restore did not run or did not finish. Whatever the kind, the live database is
// as it was before the job (a restore that failed at its last step is the only exception: Reopen).
class BackupError : public std::runtime_error
{
public:
    enum class Kind
    {
        BadSource,  // missing, unreadable, not a backup of this engine, or lacking the system's tables
        LiveFile,   // the live database file itself given as backup target or restore source
        ToolFailed, // the backup tool or the restore tool failed; code is its exit code
        InUse,      // other sessions kept the database busy, so it could not be swapped or written
        Failed,     // anything else: a file that could not be written, a statement refused
        Reopen,     // the job is over but the live connection could not be opened again
    };

    BackupError(Kind kind, QString code, QString text);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const QString& code() const { return m_code; }
    [[nodiscard]] const QString& text() const { return m_text; }

private:
    Kind m_kind;
    QString m_code;
    QString m_text;
};

// Writes a complete copy of the live database to a file and puts such a copy back in its place.
// SQLite: VACUUM INTO for a backup; a restore writes the checked copy into the live file through
// SQLite's backup API, under the file's own locks, so that every program holding the file open
// sees the restored data and none of them commits into a file nobody reads any more.
// PostgreSQL: pg_dump / pg_restore into a fresh database, swapped in by renaming. Nothing replaces
// the live database, an existing backup file or the earlier safety copy before the new one is
// complete and checked; a failure at any step leaves them as they were and the live connection open.
class DatabaseBackup
{
public:
    // The steps a job passes; a test seam may fail any of them.
    enum class Step
    {
        Check,       // restore: the source (SQLite: its copy) is checked
        Copy,        // SQLite restore: the source is copied beside the live file
        SafetyCopy,  // SQLite restore: the live file is copied for <name>.before-restore
        Tool,        // backup: VACUUM INTO / pg_dump; PostgreSQL restore: pg_restore
        TableCheck,  // backup: the written file is checked; PostgreSQL restore: the core tables
        RenameLive,  // PostgreSQL restore: the live database is renamed away
        RenameFresh, // PostgreSQL restore: the new database takes the live one's name
        WriteLive,   // SQLite restore: the checked copy is written into the live file
    };

    struct Options
    {
        // How often the swap (SQLite: the write into the live file) is tried while other sessions
        // keep the database busy, and how long apart.
        int swapAttempts = 4;
        int swapWaitMs = 1000;
        QString pgDump = QStringLiteral("pg_dump");
        QString pgRestore = QStringLiteral("pg_restore");
        // Called before each step; throwing from it fails that step.
        std::function<void(Step)> beforeStep;
        // Waits between two swap attempts; empty: swapWaitMs with the busy panel still painting.
        std::function<void()> waitBeforeRetry;
    };

    // One run of an outside tool: never through a shell, the password only in the environment.
    struct ToolCall
    {
        QString program;
        QStringList arguments;
        QProcessEnvironment environment;
    };

    explicit DatabaseBackup(Connection& live);
    DatabaseBackup(Connection& live, Options options);

    // Replaces target by a complete, checked backup; a folder missing on the way is created.
    void backup(const QString& target);
    // Replaces the live database by the backup in source and opens the live connection again.
    void restore(const QString& source);

    // The tables every database of the system has: a source lacking one is no backup of ours.
    [[nodiscard]] static QStringList coreTables();
    // What a restore keeps of the database it replaced: the file beside the live one, or the
    // server database of that name.
    [[nodiscard]] static QString safetyCopyFile(const QString& liveFile);
    [[nodiscard]] static QString safetyCopyDatabase(const QString& dbName);
    [[nodiscard]] static QString restoringDatabase(const QString& dbName);
    // The live database between the two renames of a restore's swap.
    [[nodiscard]] static QString replacedDatabase(const QString& dbName);

    // A restore cut off between the two renames of its swap leaves no database under the live name:
    // this puts the replaced one back, and finishes a swap cut off after them. Returns whether it
    // changed anything. The connection is one to the server's maintenance database.
    static bool repairInterruptedRestore(Connection& admin, const QString& dbName);
    // The same over a connection of its own, for a login that found no database of that name.
    // Never throws: false when the server cannot be asked.
    [[nodiscard]] static bool repairInterruptedRestore(const QString& dataSource, const QString& dbName,
                                                       const QString& user, const QString& password);

    [[nodiscard]] ToolCall dumpCall(const QString& file) const;
    [[nodiscard]] ToolCall restoreCall(const QString& database, const QString& file) const;

private:
    void step(Step s) const;
    void backupFile(const QString& target);
    void backupServer(const QString& target);
    void restoreFile(const QString& source);
    void restoreServer(const QString& source);
    void swapServerDatabases(Connection& admin);
    // Copies every page of one SQLite file into another through SQLite's backup API, in one
    // transaction under the target's locks; tries again while another program holds them.
    enum class Target
    {
        Live,   // the live file: written as safely as any commit
        Scratch // a temporary file of ours
    };
    void copyPages(const QString& from, const QString& to, Target kind);
    void pauseBeforeRetry() const;
    void reopenLive();
    [[nodiscard]] ToolCall serverToolCall(const QString& program, const QStringList& options,
                                          const QString& database) const;

    Connection& m_live;
    Options m_options;
    QString m_dataSource;
    QString m_dbName;
};

} // namespace zcps::db
