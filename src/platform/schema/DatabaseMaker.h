#pragma once

#include <QString>

namespace zcps::schema {

// Makes whole databases for the database tool: a file, a database on a server, or the exchange
// template. Failures throw DbError with a message fit for the console and leave nothing behind.
class DatabaseMaker
{
public:
    enum class Content
    {
        Main,
        Demo,     // the office's demo: a unit tree, persons of each type, judges
        Personal, // an applicant's demo: the applicant unit "666" with one title and one merit applicant
        Template
    };

    // Builds into a temporary file beside `path`, then renames it into place, so a failure never
    // leaves a half-made file. An existing file is replaced only with `force`. Missing parent
    // folders are created.
    static void createFile(const QString& path, Content content, bool force);
    // Creates the database `dbName` on `server` ("(Local)" or host[:port]) unless it exists, then
    // builds into it. A database that already holds tables is refused, or dropped and made anew
    // with `force`. A database this call created is dropped again when the build fails.
    static void createOnServer(const QString& server, const QString& dbName, Content content, bool force);
};

} // namespace zcps::schema
