/*
 * Adds rows from an update file to the target's person table in three passes. The first reads the
 * target and remembers the highest id and its unit for each person, the second sorts the file's
 * rows into known and unknown persons, and the third copies the known ones, rewriting unit and id
 * on the way. Only the third writes, inside one transaction. openTarget prepares the target
 * connection and must come before run.
 */
#include "exchange/UpdateImporter.h"

#include "db/Connection.h"
#include "db/CopyRows.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"

#include <QHash>
#include <QSqlQuery>

namespace zcps::exchange {

namespace {

// Both sides are compared through this key, so " ab1" in the file finds "AB1" in the target.
QString personKey(const QVariant& id)
{
    return id.toString().trimmed().toUpper();
}

} // namespace

void UpdateImporter::openTarget(db::Connection& target, const UpdateTarget& where)
{
    // Set first, because the open that follows connects with this login.
    target.setServerLogin(where.user.trimmed(), where.password);
    target.open(where.server.trimmed(), where.database.trimmed(), 20);
    // The table must be there before anything begins.
    (void)target.scalar(QStringLiteral("SELECT COUNT(*) FROM A001A001 WHERE 1 = 0"));
}

UpdateImporter::Counts UpdateImporter::run(db::Connection& file, db::Connection& target,
                                           const std::function<void(int, int)>& progress)
{
    struct Latest
    {
        qlonglong id = 0;
        QVariant unit;
    };
    // The person's row with the largest id gives the unit and the next number.
    QHash<QString, Latest> latest;
    {
        QSqlQuery q = target.query(QStringLiteral("SELECT A0100, B0110, id FROM A001A001"));
        while (q.next()) {
            const QString key = personKey(q.value(0));
            const qlonglong id = q.value(2).toLongLong();
            auto found = latest.find(key);
            // With equal ids the row read later wins. An id that is Null or not a number counts as
            // 0.
            if (found == latest.end() || id >= found->id)
                latest.insert(key, {id, q.value(1)});
        }
    }

    QStringList matched;
    int total = 0;
    {
        QSqlQuery q = file.query(QStringLiteral("SELECT A0100 FROM A001A001"));
        while (q.next()) {
            ++total;
            const QString key = personKey(q.value(0));
            // A person listed twice in the file is matched twice, which keeps the skipped count
            // right; the repeated key does no harm in the IN list.
            if (latest.contains(key))
                matched.append(key);
        }
    }

    Counts counts;
    counts.skipped = total - int(matched.size());
    db::Transaction tx(target);
    if (!matched.isEmpty()) {
        QVariantList params;
        for (const QString& key : matched)
            params.append(key);
        db::CopyOptions options;
        // File columns the target lacks are left out instead of failing the copy.
        options.missingColumn = db::CopyOptions::MissingColumn::Skip;
        options.eachRow = [&](db::CopyRow& row) {
            Latest& person = latest[personKey(row.value(QStringLiteral("A0100")))];
            // Raises the remembered number itself, so several file rows of one person do not
            // collide: with a largest id of 300 they get 400, then 500.
            person.id += 100;
            if (row.has(QStringLiteral("B0110")))
                row.setValue(QStringLiteral("B0110"), person.unit);
            if (row.has(QStringLiteral("id")))
                row.setValue(QStringLiteral("id"), person.id);
            // Skipped rows count as done from the start: with 10 file rows and 3 skipped, the
            // count moves on from 3 towards 10.
            if (progress)
                progress(row.number() + counts.skipped, total);
        };
        counts.updated =
            db::copyRows(file,
                         QStringLiteral("SELECT * FROM A001A001 WHERE upper(trim(A0100)) IN (%1)")
                             .arg(db::boundMarks(matched.size())),
                         params, target, QStringLiteral("A001A001"), options);
    }
    tx.commit();
    return counts;
}

} // namespace zcps::exchange
