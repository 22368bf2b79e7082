/*
 * Creates a database either as a file or on a PostgreSQL server and has SchemaBuilder fill it.
 * Both ways run the same buildInto step and differ in how they protect what was there: createFile
 * builds under a temporary name and renames at the end, while createOnServer works on the named
 * database and remembers whether it created it. Errors from the build pass through unchanged after
 * the cleanup.
 */
#include "schema/DatabaseMaker.h"

#include "app/JobFiles.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "schema/SchemaBuilder.h"
#include "schema/SchemaSource.h"

#include <filesystem>
#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zcps::schema {
namespace {

[[noreturn]] void fail(const QString& code, const QString& text, const QString& purpose)
{
    throw db::DbError(code, text, purpose);
}

// The template has its own entry point. For the rest the two options follow from the content: Main
// gives {false, false}, Demo {true, false} and Personal {true, true}, so Personal is a demo build
// with a further restriction.
void buildInto(db::Connection& connection, DatabaseMaker::Content content)
{
    if (content == DatabaseMaker::Content::Template)
        SchemaBuilder::createTemplate(connection);
    else
        SchemaBuilder::create(connection,
                              SchemaBuilder::Options{content != DatabaseMaker::Content::Main,
                                                     content == DatabaseMaker::Content::Personal});
}

// SQLite keeps its rollback journal beside the database under the same name plus "-journal", and a
// build that breaks off can leave it there. Removing a file that does not exist does no harm.
void removeFileAndJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// The maintenance database stands in for what other servers call master.
std::unique_ptr<db::Connection> maintenance(const QString& server)
{
    // CREATE DATABASE and DROP DATABASE need a session in some other database than the one they
    // name.
    auto c = std::make_unique<db::Connection>();
    c->open(server, QStringLiteral("postgres"), 20);
    return c;
}

} // namespace

void DatabaseMaker::createFile(const QString& path, Content content, bool force)
{
    const QString purpose = QStringLiteral("create the database file");
    const QFileInfo target(path);
    if (path.trimmed().isEmpty())
        fail(QStringLiteral("usage"), QStringLiteral("no database file named"), purpose);
    if (target.exists() && !force)
        fail(QStringLiteral("exists"),
             QStringLiteral("%1 already exists; add --force to replace it")
                 .arg(QDir::toNativeSeparators(path)),
             purpose);
    const QDir folder = target.absoluteDir();
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath()))
        fail(QStringLiteral("folder"),
             QStringLiteral("cannot create the folder %1")
                 .arg(QDir::toNativeSeparators(folder.absolutePath())),
             purpose);

    // The temporary file lies in the target's folder, so the rename does not have to cross file
    // systems.
    const QString temp = jobFileBeside(target.absoluteFilePath());
    try {
        db::Connection connection;
        connection.open(temp, {}, 20, /*createIfMissing=*/true);
        buildInto(connection, content);
        // Closed before the rename, so that no open connection still refers to the temporary name.
        connection.close();
    } catch (...) {
        removeFileAndJournal(temp);
        throw;
    }
    // rename(2) replaces an existing file in one step, so the old file stays whole until then.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temp).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
    if (error) {
        removeFileAndJournal(temp);
        fail(QStringLiteral("rename"),
             QStringLiteral("cannot put the database in place as %1: %2")
                 .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(error.message().c_str())),
             purpose);
    }
}

void DatabaseMaker::createOnServer(const QString& server, const QString& dbName, Content content, bool force)
{
    const QString purpose = QStringLiteral("create the server database");
    // The name enters CREATE DATABASE as an identifier, so only plain names are taken.
    if (!SchemaSource::isIdentifier(dbName))
        fail(QStringLiteral("usage"),
             QStringLiteral(
                 "\"%1\" is not a usable database name (letters, digits and _, not starting with a digit)")
                 .arg(dbName),
             purpose);
    // Quoted, so that the name the logins type opens the database exactly as created.
    const QString quoted = QLatin1Char('"') + dbName + QLatin1Char('"');

    auto admin = maintenance(server);
    bool exists =
        admin->scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {dbName}).isValid();
    // An existing database without tables is used as it stands, with or without force. The probe
    // is closed before anything is dropped, so this call holds no session of its own in that
    // database.
    if (exists) {
        db::Connection probe;
        probe.open(server, dbName, 20);
        const bool hasTables = !probe.tables().isEmpty();
        probe.close();
        if (hasTables) {
            if (!force)
                fail(QStringLiteral("exists"),
                     QStringLiteral(
                         "the database %1 already holds tables; add --force to drop and recreate it")
                         .arg(dbName),
                     purpose);
            // WITH (FORCE) ends the sessions of other users, which would otherwise make the server
            // refuse the drop.
            admin->execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(quoted));
            exists = false;
        }
    }
    // True when the database was absent or has just been dropped, false when an empty one was
    // found. Only in the first case may the cleanup below drop it: an empty database that was
    // there before this call is kept.
    const bool created = !exists;
    if (created)
        admin->execute(QStringLiteral("CREATE DATABASE %1").arg(quoted));
    // The connection is local to the try block, so it is gone before the handler drops the
    // database through admin.
    try {
        db::Connection connection;
        connection.open(server, dbName, 20);
        buildInto(connection, content);
        connection.close();
    } catch (...) {
        if (created) {
            try {
                admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted));
            } catch (...) {
                // The build's own error is the one to report.
            }
        }
        throw;
    }
}

} // namespace zcps::schema
