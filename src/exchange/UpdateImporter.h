#pragma once

#include <functional>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::exchange {

// Where the update tool writes: an outside personnel database named by server, database, user and
// password. A path in the server box names a database file instead.
struct UpdateTarget
{
    QString server;
    QString database;
    QString user;
    QString password; // taken as typed
};

// Appends, for every person of an update-data file whose `A0100` the target's `A001A001` holds,
// one row to that table: the file row's values for the columns the target has (names matched
// without regard to case), `B0110` of the person's target row with the largest `id`, and `id` that
// row's plus 100. Persons the target does not hold are skipped. Everything in one transaction on
// the target: a refused row withdraws every row of the run. Throws db::DbError.
class UpdateImporter
{
public:
    struct Counts
    {
        int updated = 0;
        int skipped = 0;
    };

    // Opens the target (DbError for a wrong server, database or password).
    static void openTarget(db::Connection& target, const UpdateTarget& where);
    // progress(done, total) after each file row.
    static Counts run(db::Connection& file, db::Connection& target,
                      const std::function<void(int, int)>& progress = {});
};

} // namespace zcps::exchange
