/*
 * Keeps query schemes in two tables, a head row in Cx_Main and its condition rows in Cx_Item,
 * joined by MainId. Saving replaces head and rows inside one transaction, and for a new scheme
 * starts again with a fresh id when another client got in the way. The loaded state a caller
 * passes in serves as the basis for detecting changes made elsewhere, and is brought up to date
 * after a successful commit.
 */
#include "listtools/QuerySchemeStore.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QSqlQuery>

namespace zcps::listtools {
namespace {

// Both column lists serve the SELECT and the INSERT alike. Their order must match the value
// positions in the read code and the bound values in save, so a new column has to be added in all
// three places.
const QString kHeadColumns = QStringLiteral("MainId, Name, TypeID, QuerySql, LogicExpress, Cr_Date, Cr_User");
const QString kRowColumns =
    QStringLiteral("MainId, id, TableName, FieldName, fieldDes, Operation, ViewValue, "
                   "FieldValue, FieldCode, FieldType, personType, SQLCondition");

SchemeHead readHead(const QSqlQuery& q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString(), q.value(5).toString(), q.value(6).toString()};
}

// Another client saved a scheme under the same new id first (unique key), or holds the file.
bool isIdClash(const db::DbError& error)
{
    static const QStringList codes{QStringLiteral("23505"), QStringLiteral("19"), QStringLiteral("2067"),
                                   QStringLiteral("1555"),  QStringLiteral("5"),  QStringLiteral("6")};
    return codes.contains(error.code());
}

// The scheme rows' texts are text, never Null: a cell left empty is stored as empty text.
QString text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

QList<SchemeHead> QuerySchemeStore::list(const QString& typeId)
{
    QList<SchemeHead> heads;
    QSqlQuery q = m_connection.query(
        QStringLiteral("SELECT %1 FROM Cx_Main WHERE TypeID=? ORDER BY MainId").arg(kHeadColumns), {typeId});
    while (q.next())
        heads.append(readHead(q));
    return heads;
}

std::optional<SchemeHead> QuerySchemeStore::head(const QString& mainId)
{
    QSqlQuery q = m_connection.query(
        QStringLiteral("SELECT %1 FROM Cx_Main WHERE MainId=?").arg(kHeadColumns), {mainId});
    std::optional<SchemeHead> found;
    // Keeps the first row and reads on to the end of the result; without a row the returned
    // optional stays empty.
    while (q.next()) {
        if (!found)
            found = readHead(q);
    }
    return found;
}

QList<ConditionRow> QuerySchemeStore::rows(const QString& mainId)
{
    QList<ConditionRow> rows;
    QSqlQuery q = m_connection.query(
        QStringLiteral("SELECT %1 FROM Cx_Item WHERE MainId=? ORDER BY id").arg(kRowColumns), {mainId});
    while (q.next()) {
        ConditionRow r;
        r.id = q.value(1).toInt();
        r.TableName = q.value(2).toString();
        r.FieldName = q.value(3).toString();
        r.fieldDes = q.value(4).toString();
        r.Operation = q.value(5).toString();
        r.ViewValue = q.value(6).toString();
        r.FieldValue = q.value(7).toString();
        r.FieldCode = q.value(8).toString();
        r.FieldType = q.value(9).toString();
        r.personType = q.value(10).toString();
        r.SQLCondition = q.value(11).toString();
        rows.append(r);
    }
    return rows;
}

SchemeState QuerySchemeStore::state(const QString& mainId)
{
    return {head(mainId), rows(mainId)};
}

QString QuerySchemeStore::nextMainId()
{
    qint64 highest = 0;
    QSqlQuery q = m_connection.query(QStringLiteral("SELECT MainId FROM Cx_Main"));
    while (q.next()) {
        bool ok = false;
        // Ids that are not numbers fail the conversion and are skipped. With "0007", "0012" and
        // "abc" the highest is 12 and the result "0013"; an empty table gives "0001", and 9999 is
        // followed by the five-digit "10000".
        const qint64 id = q.value(0).toString().trimmed().toLongLong(&ok);
        if (ok && id > highest)
            highest = id;
    }
    return QStringLiteral("%1").arg(highest + 1, 4, 10, QLatin1Char('0'));
}

void QuerySchemeStore::step(const QString& name) const
{
    // An exception thrown by the hook leaves through the running change before its commit. If it
    // is a DbError, save treats it like one from the database, retry included.
    if (m_stepHook)
        m_stepHook(name);
}

QString QuerySchemeStore::save(SchemeHead head, const QList<ConditionRow>& rows, SchemeState* loaded)
{
    // Decided once before the loop, because the first attempt fills in head.MainId and a retry
    // would otherwise take the new scheme for an existing one.
    const bool isNew = head.MainId.isEmpty();
    head.Cr_Date = QDateTime::currentDateTime().toString(Qt::ISODate);
    for (int attempt = 1;; ++attempt) {
        try {
            // Saves over an existing scheme take turns, so that what is compared below stays true
            // until this one commits.
            std::optional<db::Transaction> transaction;
            if (isNew) {
                transaction.emplace(m_connection);
                // Runs again on each attempt, so a retry sees the id the other client has
                // committed and moves past it.
                head.MainId = nextMainId();
            } else {
                transaction.emplace(m_connection, QStringLiteral("Cx_Main"));
            }
            step(QStringLiteral("allocated"));
            // The comparison covers the head, save time included, and all rows; a scheme deleted
            // meanwhile has no head and so differs too. Returning here leaves the transaction
            // uncommitted.
            if (!isNew && loaded && state(head.MainId) != *loaded)
                return {};
            // A new id has nothing to replace; deleting under it would remove a scheme that another
            // client saved under the same id meanwhile, where the insert must clash instead.
            if (!isNew) {
                m_connection.execute(QStringLiteral("DELETE FROM Cx_Main WHERE MainId=?"), {head.MainId});
                step(QStringLiteral("deleted head"));
                m_connection.execute(QStringLiteral("DELETE FROM Cx_Item WHERE MainId=?"), {head.MainId});
            }
            m_connection.execute(
                QStringLiteral("INSERT INTO Cx_Main (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(kHeadColumns),
                {head.MainId, head.Name, head.TypeID, head.QuerySql, head.LogicExpress, head.Cr_Date,
                 head.Cr_User});
            const QString insertRow =
                QStringLiteral("INSERT INTO Cx_Item (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(kRowColumns);
            for (int i = 0; i < rows.size(); ++i) {
                const ConditionRow& r = rows.at(i);
                // Row ids follow the list position, so rows carrying ids 2, 5 and 9 are stored as
                // 1, 2 and 3. The person type comes from the head, whatever the row itself says.
                m_connection.execute(insertRow, {head.MainId, i + 1, text(r.TableName), text(r.FieldName),
                                                 text(r.fieldDes), text(r.Operation), text(r.ViewValue),
                                                 text(r.FieldValue), text(r.FieldCode), text(r.FieldType),
                                                 head.TypeID, r.SQLCondition});
            }
            step(QStringLiteral("written"));
            std::optional<SchemeState> saved;
            if (loaded)
                saved = state(head.MainId);
            transaction->commit();
            if (loaded)
                *loaded = std::move(*saved);
            return head.MainId;
        } catch (const db::DbError& error) {
            // Only a new scheme that met an id clash is tried again, at most five times in all;
            // any other error goes to the caller at once. The transaction is declared inside the
            // try block, so it has ended before the next attempt opens another.
            if (!isNew || attempt >= 5 || !isIdClash(error))
                throw;
        }
    }
}

void QuerySchemeStore::remove(const QString& mainId)
{
    // Both deletes share the transaction, so a failure between them cannot leave rows without a
    // head. An unknown id matches nothing and still commits normally.
    db::Transaction transaction(m_connection);
    m_connection.execute(QStringLiteral("DELETE FROM Cx_Main WHERE MainId=?"), {mainId});
    step(QStringLiteral("deleted head"));
    m_connection.execute(QStringLiteral("DELETE FROM Cx_Item WHERE MainId=?"), {mainId});
    transaction.commit();
}

} // namespace zcps::listtools
