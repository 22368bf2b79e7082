/*
 * Installs a trigger that makes one kind of write on a table fail, so that tests can see how code
 * copes when the database turns a statement down.
 */
#include "Refuse.h"

namespace zcps::test {

void refuse(db::Connection& connection, const QString& table, const QString& operation,
            const QString& condition)
{
    // One name per table and operation, so a second call for the same pair fails on the existing
    // trigger.
    const QString trigger = QStringLiteral("refuse_%1_%2").arg(table, operation).toLower();
    if (connection.engine() == db::Engine::Sqlite) {
        connection.execute(
            QStringLiteral(
                "create trigger %1 before %2 on %3 for each row %4 begin select raise(abort, 'refused'); end")
                .arg(trigger, operation, table,
                     condition.isEmpty() ? QString() : QStringLiteral("when ") + condition));
        return;
    }
    // Every trigger shares this function, hence "or replace".
    connection.execute(QStringLiteral("create or replace function zcps_refuse() returns trigger as $$ "
                                      "begin raise exception 'refused'; end $$ language plpgsql"));
    // PostgreSQL needs parentheses around the condition; SQLite takes it bare.
    connection.execute(
        QStringLiteral("create trigger %1 before %2 on %3 for each row %4 execute function zcps_refuse()")
            .arg(trigger, operation, table,
                 condition.isEmpty() ? QString() : QStringLiteral("when (%1)").arg(condition)));
}

} // namespace zcps::test
