/*
 * Turns a command line into one call that writes databases or sample files, and reports the
 * outcome as text and exit code. Control runs straight through main: help first, then the samples
 * command, which returns on its own path, then one option loop shared by create and template.
 * Checks after the loop reject bad combinations before anything is created, so DatabaseMaker sees
 * only a server with a database name or a single file. The exit code is 0 on success, 1 when the
 * work fails and 2 for a wrong command line.
 */
#include "db/DbError.h"
#include "exchange/SamplePackages.h"
#include "exchange/WebSamples.h"
#include "exchange/SummarySamples.h"
#include "schema/DatabaseMaker.h"

#include <cstdio>
#include <QCoreApplication>
#include <QStringList>

using zcps::schema::DatabaseMaker;

namespace {

// Printed through a %s argument or fputs, so a percent sign in it would stay plain text. The
// option names here and those compared in main are separate strings and have to be changed
// together.
const char* const kUsage =
    "usage: zcps-db create <file> [--demo|--personal] [--force]\n"
    "       zcps-db create --server <host[:port]|(Local)> --db <name> [--demo] [--force]\n"
    "       zcps-db template <file> [--force]\n"
    "       zcps-db samples <folder>\n"
    "\n"
    "create    a database with every table, the code sets and the field dictionary;\n"
    "          --demo adds a unit tree and persons of each type (an office's database);\n"
    "          --personal only the applicant unit 666 and its applicants (an applicant's database)\n"
    "template  the exchange template database (SendData/Data.mdb): the same, without units or persons\n"
    "samples   the demo's packages to receive: the personal \"职称参评人员数据.JYK\" and "
    "\"评优参评人员数据.JYK\",\n"
    "          and the summary \"评优、评委汇总上报数据.JYK\" (unit 0101) and "
    "\"评优参评人员汇总上报数据.JYK\" (unit 01),\n"
    "          the web-side data file \"网上申报数据.mdb\", the update-data file \"更新数据.mdb\" and the\n"
    "          outside personnel database \"Olvenar2000.mdb\" (its path goes in the update tool's\n"
    "          server box), written into the folder (existing ones are replaced)\n"
    "--force   replace an existing file, or drop and recreate a server database that holds tables\n";

// Returns 2 so that main can leave with "return usage(...)" at the point where it finds the
// mistake.
int usage(const QString& problem)
{
    std::fprintf(stderr, "zcps-db: %s\n\n%s", qUtf8Printable(problem), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // QCoreApplication::arguments() needs the application object to exist; mid(1) drops the
    // program's own name.
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        // Help that was asked for goes to stdout with code 0. An empty command line gets the same
        // text on stderr with code 2, so a script sees it as an error.
        std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }

    const QString command = args.takeFirst();
    if (command == QLatin1String("samples")) {
        // Exactly one argument, and not one that looks like an option: "samples --force" is
        // refused instead of taking "--force" as the folder.
        if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
            return usage(QStringLiteral("samples needs one folder"));
        try {
            // All three writers fill the same folder; a DbError from one skips those after it and
            // ends with code 1.
            zcps::exchange::writeSamplePackages(args.first());
            zcps::exchange::writeWebSamples(args.first());
            zcps::exchange::writeSummarySamples(args.first());
        } catch (const zcps::db::DbError& e) {
            std::fprintf(stderr, "zcps-db: %s\n", qUtf8Printable(e.text()));
            return 1;
        }
        std::printf("zcps-db: wrote the sample packages and exchange files into %s\n",
                    qUtf8Printable(args.first()));
        return 0;
    }
    if (command != QLatin1String("create") && command != QLatin1String("template"))
        return usage(QStringLiteral("unknown command \"%1\"").arg(command));

    bool demo = false;
    bool personal = false;
    bool force = false;
    QString server;
    QString dbName;
    QString file;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Each create-only option tests the command as well. With "template a.mdb --demo" this
        // branch is passed over and the option ends in the "unknown option" branch below.
        if (a == QLatin1String("--demo") && command == QLatin1String("create")) {
            demo = true;
        } else if (a == QLatin1String("--personal") && command == QLatin1String("create")) {
            personal = true;
        } else if (a == QLatin1String("--force")) {
            force = true;
        } else if ((a == QLatin1String("--server") || a == QLatin1String("--db")) &&
                   command == QLatin1String("create")) {
            // The value is the next argument; ++i steps past it so that the loop doesn't take it
            // for the file name.
            if (i + 1 >= args.size())
                return usage(QStringLiteral("%1 needs a value").arg(a));
            (a == QLatin1String("--server") ? server : dbName) = args.at(++i);
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(a));
        } else if (file.isEmpty()) {
            file = a;
        } else {
            return usage(QStringLiteral("more than one file named"));
        }
    }

    // Either option selects the server path, and the next check then demands the other. An empty
    // value counts as not given.
    const bool onServer = !server.isEmpty() || !dbName.isEmpty();
    if (onServer && (server.isEmpty() || dbName.isEmpty()))
        return usage(QStringLiteral("--server and --db go together"));
    if (onServer && !file.isEmpty())
        return usage(QStringLiteral("name a file or a server, not both"));
    if (!onServer && file.isEmpty())
        return usage(QStringLiteral("no database file named"));

    if (demo && personal)
        return usage(QStringLiteral("--demo and --personal exclude each other"));
    // At most one of demo and personal is set here, and for template neither can be, so the order
    // of these tests doesn't change the result.
    auto content = DatabaseMaker::Content::Main;
    if (command == QLatin1String("template"))
        content = DatabaseMaker::Content::Template;
    else if (demo)
        content = DatabaseMaker::Content::Demo;
    else if (personal)
        content = DatabaseMaker::Content::Personal;
    try {
        if (onServer) {
            DatabaseMaker::createOnServer(server, dbName, content, force);
            std::printf("zcps-db: created database %s on %s\n", qUtf8Printable(dbName),
                        qUtf8Printable(server));
        } else {
            DatabaseMaker::createFile(file, content, force);
            std::printf("zcps-db: created %s\n", qUtf8Printable(file));
        }
    } catch (const zcps::db::DbError& e) {
        std::fprintf(stderr, "zcps-db: %s\n", qUtf8Printable(e.text()));
        // The purpose is added only where it is filled in; for the codes "exists" and "usage" the
        // message stands alone.
        if (!e.purpose().isEmpty() && e.code() != QLatin1String("exists") &&
            e.code() != QLatin1String("usage"))
            std::fprintf(stderr, "  while: %s\n", qUtf8Printable(e.purpose()));
        return 1;
    } catch (const std::exception& e) {
        // Other standard exceptions carry no code or purpose, so their text is all there is to
        // print; the exit code stays 1.
        std::fprintf(stderr, "zcps-db: %s\n", e.what());
        return 1;
    }
    return 0;
}
