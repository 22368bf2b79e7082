#include "db/DatabaseBackup.h"

#include "app/InputFiles.h"
#include "app/JobFiles.h"

#include <filesystem>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <sqlite3.h>
#include <system_error>

namespace zcps::db {
namespace {

using Kind = BackupError::Kind;

// PostgreSQL's limit for a name; a longer one would be cut silently and could meet another.
constexpr int kMaxServerName = 63;
// "database is being accessed by other users"
const auto kObjectInUse = QStringLiteral("55006");

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

QString absolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path.trimmed()).absoluteFilePath());
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo ia(a);
    const QFileInfo ib(b);
    if (ia.exists() && ib.exists())
        return ia.canonicalFilePath() == ib.canonicalFilePath();
    return absolute(a) == absolute(b);
}

BackupError fileError(const std::error_code& ec, const QString& what)
{
    return BackupError(Kind::Failed, QString::number(ec.value()),
                       what + QStringLiteral(": ") + QString::fromStdString(ec.message()));
}

// A file beside a target, reserved empty; removed again unless it is renamed over the target.
class TempFileBeside
{
public:
    explicit TempFileBeside(const QString& target)
    {
        QTemporaryFile file(jobFileTemplate(target));
        file.setAutoRemove(false);
        if (!file.open())
            throw BackupError(Kind::Failed, QString::number(file.error()),
                              QStringLiteral("无法在目标文件夹中写入文件：%1（%2）")
                                  .arg(QDir::toNativeSeparators(target), file.errorString()));
        m_path = file.fileName();
    }
    ~TempFileBeside()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    TempFileBeside(const TempFileBeside&) = delete;
    TempFileBeside& operator=(const TempFileBeside&) = delete;

    [[nodiscard]] const QString& path() const { return m_path; }

    // One atomic step: the target is the old file or the new one at every moment. Unless the file
    // keeps its own (a second name of another file), it takes the old one's permissions: a
    // temporary file is private to its owner.
    enum class Permissions
    {
        OfTarget,
        Own
    };
    void renameOver(const QString& target, Permissions permissions = Permissions::OfTarget)
    {
        const QFileInfo old(target);
        if (permissions == Permissions::OfTarget)
            QFile::setPermissions(m_path, old.exists() ? old.permissions()
                                                       : QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ReadGroup | QFile::ReadOther);
        std::error_code ec;
        std::filesystem::rename(fsPath(m_path), fsPath(target), ec);
        if (ec)
            throw fileError(ec, QDir::toNativeSeparators(target));
        m_path.clear();
    }

private:
    QString m_path;
};

void copyFile(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::copy_file(fsPath(from), fsPath(to), std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (ec)
        throw fileError(ec, QDir::toNativeSeparators(from));
}

// A backup to restore must be there and be a regular file of a database's size: a device or a
// runaway file is named as such, not as missing.
void requireSourceFile(const QString& path, Kind kind, const QString& shown)
{
    if (!QFileInfo::exists(path))
        throw BackupError(kind, QStringLiteral("53"),
                          QStringLiteral("文件不存在：%1").arg(QDir::toNativeSeparators(shown)));
    if (const QString problem = inputFileProblem(path, inputLimit::kDatabase); !problem.isEmpty())
        throw BackupError(kind, QStringLiteral("75"), problem);
}

// Opens a file as one of our databases and runs an SQLite check on it; requireTables also asks
// for the system's core tables. Failures are of the given kind and name the file as shownAs (the
// user's file when the check runs on a copy of it).
void checkDatabaseFile(const QString& path, const QString& checkPragma, bool requireTables, Kind kind,
                       const QString& shownAs = {})
{
    const QString shown = shownAs.isEmpty() ? path : shownAs;
    requireSourceFile(path, kind, shown);
    Connection c;
    try {
        c.open(path);
        // Reading the file through a memory map makes the check markedly cheaper.
        c.execute(QStringLiteral("PRAGMA mmap_size = 1073741824"));
        const QString verdict = c.scalar(checkPragma).toString();
        if (verdict != QLatin1String("ok"))
            throw BackupError(kind, QStringLiteral("11"),
                              QStringLiteral("数据库文件已损坏：%1").arg(verdict));
        if (requireTables) {
            for (const QString& table : DatabaseBackup::coreTables()) {
                if (!c.tableExists(table))
                    throw BackupError(kind, QStringLiteral("1"),
                                      QStringLiteral("不是本系统的数据库文件：缺少数据表 %1").arg(table));
            }
        }
    } catch (const DbError& e) {
        throw BackupError(
            kind, e.code(),
            QStringLiteral("不是有效的数据库文件：%1").arg(QString(e.text()).replace(path, shown)));
    }
}

// A connection of SQLite's own on a database file, for its backup API. It has no busy wait: a
// locked file fails at once and the caller decides when to try again.
class SqliteFile
{
public:
    SqliteFile(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const BackupError error = failure(rc, path);
            sqlite3_close(m_db);
            throw error;
        }
    }
    ~SqliteFile() { sqlite3_close(m_db); }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    [[nodiscard]] sqlite3* handle() const { return m_db; }

    [[nodiscard]] static BackupError failure(int rc, const QString& path)
    {
        return BackupError(Kind::Failed, QString::number(rc),
                           QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                        QString::fromUtf8(sqlite3_errstr(rc))));
    }

private:
    sqlite3* m_db = nullptr;
};

// The server database of a name; our names are quoted, so they are taken exactly as given.
QString quotedName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

void checkServerName(const QString& name)
{
    if (name.toUtf8().size() > kMaxServerName)
        throw BackupError(Kind::Failed, QStringLiteral("63"),
                          QStringLiteral("数据库名称过长，无法恢复：%1").arg(name));
}

// A libpq connection text naming one database, so that no database name is taken for options.
QString conninfoDatabase(const QString& name)
{
    QString value = name;
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("dbname='%1'").arg(value);
}

// Waits, letting the busy panel paint and animate; the user's input waits with the job.
void waitWithEvents(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(20);
    }
}

struct ToolResult
{
    int exitCode = 0;
    QString errorText;
};

ToolResult runTool(const DatabaseBackup::ToolCall& call)
{
    QProcess process;
    process.setProgram(call.program);
    process.setArguments(call.arguments);
    process.setProcessEnvironment(call.environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        throw BackupError(Kind::ToolFailed, QStringLiteral("-1"),
                          QStringLiteral("%1: %2").arg(call.program, process.errorString()));
    while (process.state() != QProcess::NotRunning) {
        if (!process.waitForFinished(50))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ToolResult result;
    result.errorText = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() == QProcess::CrashExit) {
        result.exitCode = -1;
        if (result.errorText.isEmpty())
            result.errorText = process.errorString();
    } else {
        result.exitCode = process.exitCode();
    }
    return result;
}

// Database errors leave a job as BackupError too, so that callers catch one kind.
template <typename Job> void withBackupErrors(Job&& job)
{
    try {
        job();
    } catch (const DbError& e) {
        throw BackupError(Kind::Failed, e.code(), e.text());
    }
}

void dropDatabase(Connection& admin, const QString& name)
{
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(name)));
}

void renameDatabase(Connection& admin, const QString& from, const QString& to)
{
    admin.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedName(from), quotedName(to)));
}

// After a swap: the database it replaced becomes the safety copy in place of the earlier one.
void finishSwap(Connection& admin, const QString& dbName)
{
    const QString kept = DatabaseBackup::safetyCopyDatabase(dbName);
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedName(kept)));
    renameDatabase(admin, DatabaseBackup::replacedDatabase(dbName), kept);
}

} // namespace

BackupError::BackupError(Kind kind, QString code, QString text)
    : std::runtime_error(text.toStdString()), m_kind(kind), m_code(std::move(code)), m_text(std::move(text))
{}

DatabaseBackup::DatabaseBackup(Connection& live) : DatabaseBackup(live, Options{}) {}

DatabaseBackup::DatabaseBackup(Connection& live, Options options)
    : m_live(live), m_options(std::move(options)), m_dataSource(live.dataSource()), m_dbName(live.dbName())
{}

QStringList DatabaseBackup::coreTables()
{
    return {QStringLiteral("sr_SourceItem"),    QStringLiteral("sr_BuiltItem"),
            QStringLiteral("sr_BuiltCollect"),  QStringLiteral("sr_CodeItem"),
            QStringLiteral("sr_PS_Department"), QStringLiteral("sr_Py_Department"),
            QStringLiteral("A001A001"),         QStringLiteral("A002A001")};
}

QString DatabaseBackup::safetyCopyFile(const QString& liveFile)
{
    return absolute(liveFile) + QStringLiteral(".before-restore");
}

QString DatabaseBackup::safetyCopyDatabase(const QString& dbName)
{
    return dbName + QStringLiteral("_before_restore");
}

QString DatabaseBackup::restoringDatabase(const QString& dbName)
{
    return dbName + QStringLiteral("_restoring");
}

QString DatabaseBackup::replacedDatabase(const QString& dbName)
{
    return dbName + QStringLiteral("_replaced");
}

void DatabaseBackup::step(Step s) const
{
    if (m_options.beforeStep)
        m_options.beforeStep(s);
}

void DatabaseBackup::backup(const QString& target)
{
    withBackupErrors([&] {
        if (m_live.engine() == Engine::Postgres)
            backupServer(target);
        else
            backupFile(target);
    });
}

void DatabaseBackup::restore(const QString& source)
{
    withBackupErrors([&] {
        if (m_live.engine() == Engine::Postgres)
            restoreServer(source);
        else
            restoreFile(source);
    });
}

void DatabaseBackup::backupFile(const QString& target)
{
    const QString path = absolute(target);
    if (sameFile(path, m_live.filePath()))
        throw BackupError(Kind::LiveFile, {}, QDir::toNativeSeparators(path));
    QDir().mkpath(QFileInfo(path).absolutePath());
    TempFileBeside written(path);
    step(Step::Tool);
    // A consistent copy while the connection stays open and usable.
    m_live.execute(QStringLiteral("VACUUM INTO ?"), {written.path()});
    step(Step::TableCheck);
    checkDatabaseFile(written.path(), QStringLiteral("PRAGMA quick_check"), false, Kind::Failed);
    written.renameOver(path);
}

void DatabaseBackup::restoreFile(const QString& source)
{
    const QString livePath = absolute(m_live.filePath());
    const QString sourcePath = absolute(source);
    if (sameFile(sourcePath, livePath))
        throw BackupError(Kind::LiveFile, {}, QDir::toNativeSeparators(sourcePath));
    requireSourceFile(sourcePath, Kind::BadSource, sourcePath);

    // What is checked is what is written: the user's file could change in between.
    TempFileBeside fresh(livePath);
    step(Step::Copy);
    copyFile(sourcePath, fresh.path());
    step(Step::Check);
    checkDatabaseFile(fresh.path(), QStringLiteral("PRAGMA integrity_check"), true, Kind::BadSource,
                      sourcePath);

    const QString safety = safetyCopyFile(livePath);
    TempFileBeside kept(safety);
    step(Step::SafetyCopy);
    copyPages(livePath, kept.path(), Target::Scratch);

    // Our own connection keeps no statement open across the write.
    m_live.close();
    try {
        step(Step::WriteLive);
        copyPages(fresh.path(), livePath, Target::Live);
    } catch (...) {
        reopenLive();
        throw;
    }
    try {
        // Only now is the earlier safety copy no longer the only way back.
        kept.renameOver(safety);
    } catch (const BackupError&) {
        // The restore stands; the earlier safety copy stays.
    }
    reopenLive();
}

void DatabaseBackup::copyPages(const QString& from, const QString& to, Target kind)
{
    const SqliteFile source(from, SQLITE_OPEN_READONLY);
    const SqliteFile target(to, SQLITE_OPEN_READWRITE);
    // The pages stay in memory until the commit: spilling them part-way costs a sync each time.
    sqlite3_exec(target.handle(), "PRAGMA cache_size = -131072", nullptr, nullptr, nullptr);
    // A file of our own, renamed into place only after the copy: a crash leaves it unused.
    if (kind == Target::Scratch)
        sqlite3_exec(target.handle(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    for (int attempt = 1;; ++attempt) {
        sqlite3_backup* copy = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
        if (!copy)
            throw SqliteFile::failure(sqlite3_errcode(target.handle()), to);
        // Every page in one step: the target takes them in one transaction or not at all.
        const int stepped = sqlite3_backup_step(copy, -1);
        const int finished = sqlite3_backup_finish(copy);
        if (stepped == SQLITE_DONE && finished == SQLITE_OK)
            return;
        if (stepped != SQLITE_BUSY && stepped != SQLITE_LOCKED)
            throw SqliteFile::failure(stepped == SQLITE_DONE ? finished : stepped, to);
        // Another program is inside a transaction on one of the files.
        if (attempt >= m_options.swapAttempts)
            throw BackupError(Kind::InUse, QString::number(stepped), SqliteFile::failure(stepped, to).text());
        pauseBeforeRetry();
    }
}

void DatabaseBackup::pauseBeforeRetry() const
{
    if (m_options.waitBeforeRetry)
        m_options.waitBeforeRetry();
    else
        waitWithEvents(m_options.swapWaitMs);
}

DatabaseBackup::ToolCall DatabaseBackup::serverToolCall(const QString& program, const QStringList& options,
                                                        const QString& database) const
{
    ToolCall call;
    call.program = program;
    call.arguments = options;
    const Connection::ServerAddress address = Connection::serverAddress(m_dataSource);
    if (!address.host.isEmpty())
        call.arguments << QStringLiteral("--host=%1").arg(address.host);
    if (address.port > 0)
        call.arguments << QStringLiteral("--port=%1").arg(address.port);
    call.arguments << QStringLiteral("--username=%1").arg(m_live.serverUser())
                   << QStringLiteral("--no-password")
                   << QStringLiteral("--dbname=%1").arg(conninfoDatabase(database));
    call.environment = QProcessEnvironment::systemEnvironment();
    call.environment.insert(QStringLiteral("PGPASSWORD"), m_live.serverPassword());
    return call;
}

DatabaseBackup::ToolCall DatabaseBackup::dumpCall(const QString& file) const
{
    return serverToolCall(
        m_options.pgDump,
        {QStringLiteral("--format=custom"), QStringLiteral("--file=%1").arg(absolute(file))}, m_dbName);
}

DatabaseBackup::ToolCall DatabaseBackup::restoreCall(const QString& database, const QString& file) const
{
    ToolCall call = serverToolCall(
        m_options.pgRestore, {QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error")}, database);
    call.arguments << absolute(file);
    return call;
}

namespace {

// pg_restore reads the archive's table of contents: a file that is no dump of ours fails here.
ToolResult listArchive(const QString& pgRestore, const QString& file)
{
    DatabaseBackup::ToolCall call;
    call.program = pgRestore;
    call.arguments << QStringLiteral("--list") << absolute(file);
    call.environment = QProcessEnvironment::systemEnvironment();
    return runTool(call);
}

} // namespace

void DatabaseBackup::backupServer(const QString& target)
{
    const QString path = absolute(target);
    QDir().mkpath(QFileInfo(path).absolutePath());
    TempFileBeside written(path);
    step(Step::Tool);
    const ToolResult dumped = runTool(dumpCall(written.path()));
    if (dumped.exitCode != 0)
        throw BackupError(Kind::ToolFailed, QString::number(dumped.exitCode), dumped.errorText);
    step(Step::TableCheck);
    const ToolResult listed = listArchive(m_options.pgRestore, written.path());
    if (listed.exitCode != 0)
        throw BackupError(Kind::ToolFailed, QString::number(listed.exitCode), listed.errorText);
    written.renameOver(path);
}

void DatabaseBackup::restoreServer(const QString& source)
{
    const QString sourcePath = absolute(source);
    checkServerName(safetyCopyDatabase(m_dbName));
    step(Step::Check);
    requireSourceFile(sourcePath, Kind::BadSource, sourcePath);
    const ToolResult listed = listArchive(m_options.pgRestore, sourcePath);
    if (listed.exitCode != 0)
        throw BackupError(Kind::BadSource, QString::number(listed.exitCode),
                          QStringLiteral("不是有效的备份文件：%1").arg(listed.errorText));

    Connection admin;
    admin.setServerLogin(m_live.serverUser(), m_live.serverPassword());
    admin.open(m_dataSource, QStringLiteral("postgres"));
    repairInterruptedRestore(admin, m_dbName);
    const QString fresh = restoringDatabase(m_dbName);
    dropDatabase(admin, fresh);
    admin.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(quotedName(fresh)));
    try {
        step(Step::Tool);
        const ToolResult restored = runTool(restoreCall(fresh, sourcePath));
        if (restored.exitCode != 0)
            throw BackupError(Kind::ToolFailed, QString::number(restored.exitCode), restored.errorText);

        step(Step::TableCheck);
        {
            Connection check;
            check.setServerLogin(m_live.serverUser(), m_live.serverPassword());
            check.open(m_dataSource, fresh);
            for (const QString& table : coreTables()) {
                if (!check.tableExists(table))
                    throw BackupError(Kind::BadSource, QStringLiteral("1"),
                                      QStringLiteral("不是本系统的数据库备份：缺少数据表 %1").arg(table));
            }
        }
        m_live.close();
        swapServerDatabases(admin);
    } catch (...) {
        try {
            dropDatabase(admin, fresh);
        } catch (const DbError&) {
            // A leftover is dropped by the next restore.
        }
        if (!m_live.isOpen())
            reopenLive();
        throw;
    }
    reopenLive();
}

void DatabaseBackup::swapServerDatabases(Connection& admin)
{
    const QString replaced = replacedDatabase(m_dbName);
    const QString fresh = restoringDatabase(m_dbName);

    step(Step::RenameLive);
    // Other sessions (judging clients) are never cut off: the rename waits for them or gives up.
    // The server itself would wait five seconds for them on each attempt; asking first keeps the
    // attempts about a second apart.
    for (int attempt = 1;; ++attempt) {
        try {
            const int others =
                admin
                    .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ? "
                                           "AND backend_type = 'client backend'"),
                            {m_dbName})
                    .toInt();
            if (others > 0)
                throw DbError(kObjectInUse,
                              QStringLiteral("database \"%1\" is being accessed by %2 other session(s)")
                                  .arg(m_dbName)
                                  .arg(others));
            // A name of its own, so that a swap cut off here is told apart and undone at the next login.
            renameDatabase(admin, m_dbName, replaced);
            break;
        } catch (const DbError& e) {
            if (e.code() != kObjectInUse)
                throw;
            if (attempt >= m_options.swapAttempts)
                throw BackupError(Kind::InUse, e.code(), e.text());
            pauseBeforeRetry();
        }
    }
    try {
        step(Step::RenameFresh);
        renameDatabase(admin, fresh, m_dbName);
    } catch (...) {
        renameDatabase(admin, replaced, m_dbName);
        throw;
    }
    try {
        // Only now is the earlier safety copy no longer the only way back.
        finishSwap(admin, m_dbName);
    } catch (const DbError&) {
        // The restore stands; the next restore finishes this step (someone may be looking at the
        // earlier safety copy).
    }
}

bool DatabaseBackup::repairInterruptedRestore(Connection& admin, const QString& dbName)
{
    const auto exists = [&admin](const QString& name) {
        return admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).isValid();
    };
    const QString kept = safetyCopyDatabase(dbName);
    const QString replaced = replacedDatabase(dbName);
    const QString fresh = restoringDatabase(dbName);
    if (exists(dbName)) {
        if (!exists(replaced))
            return false;
        finishSwap(admin, dbName);
        return true;
    }
    // Cut off between the renames: the database the restore was to replace goes back, as a failed
    // restore leaves it. An earlier version renamed it straight to the safety copy's name.
    QString back;
    if (exists(replaced))
        back = replaced;
    else if (exists(kept) && exists(fresh))
        back = kept;
    else
        return false;
    renameDatabase(admin, back, dbName);
    try {
        dropDatabase(admin, fresh);
    } catch (const DbError&) {
        // A leftover is dropped by the next restore.
    }
    return true;
}

bool DatabaseBackup::repairInterruptedRestore(const QString& dataSource, const QString& dbName,
                                              const QString& user, const QString& password)
{
    try {
        Connection admin;
        admin.setServerLogin(user, password);
        admin.open(dataSource, QStringLiteral("postgres"), 5);
        return repairInterruptedRestore(admin, dbName);
    } catch (const DbError&) {
        return false;
    }
}

void DatabaseBackup::reopenLive()
{
    try {
        m_live.open(m_dataSource, m_dbName);
    } catch (const DbError& e) {
        throw BackupError(Kind::Reopen, e.code(), e.text());
    }
}

} // namespace zcps::db
