/*
 * Replaces the rows of mapped units in the session's main database with rows from a source
 * database, changing each source unit code to its destination on the way. receive first builds the
 * unit map and the two key lists, which the later steps share, and lists the set tables. The
 * checks then run while nothing has been changed. One transaction clears the destination units,
 * updates C0127 for persons with 36-character ids, and copies the rows of persons with
 * 30-character ids table by table. ReceiveData turns the expected failures into a message and
 * false.
 */
#include "exchange/Cls_ReceiveBS.h"

#include "app/Session.h"
#include "db/CopyRows.h"
#include "db/DbError.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"
#include "exchange/UnitRelationStore.h"
#include "ui/Ui.h"

#include <QLabel>
#include <QProgressBar>
#include <QSet>
#include <QSqlQuery>

namespace zcps::exchange {

namespace {

// A failure the receive names itself; every other one is a database error shown by number.
struct ReceiveFailure
{
    QString message;
};

// Keeps the order and the length of the list, so the values line up with the marks made by
// rowsOfUnits.
QVariantList toParams(const QStringList& values)
{
    QVariantList params;
    params.reserve(values.size());
    for (const QString& v : values)
        params.append(v);
    return params;
}

// The rows of table whose unit is one of units (code keys); bind toParams(units).
QString rowsOfUnits(const QString& table, const QStringList& units)
{
    // The fragment starts with a blank so that SELECT or DELETE can stand before it and further
    // AND conditions after it. The table name goes in as text and must already be checked. The
    // column is normalised in SQL, so units must hold code keys, not codes as typed.
    return QStringLiteral(" FROM %1 WHERE upper(trim(B0110)) IN (%2)")
        .arg(table, db::boundMarks(units.size()));
}

// Only the web side's own persons (30-character ids) are copied.
const QString kWebPersons = QStringLiteral(" AND length(A0100) = 30");

} // namespace

Cls_ReceiveBS::Cls_ReceiveBS(Session& session) : m_session(session) {}

// True also means that there were no relations and nothing was done. Exceptions other than these
// two types pass on to the caller.
bool Cls_ReceiveBS::ReceiveData(db::Connection& Cn, const QString& TypeID)
{
    try {
        receive(Cn, TypeID);
        return true;
    } catch (const ReceiveFailure& failure) {
        ui::message(failure.message, QStringLiteral("提示"), ui::Icon::Critical);
    } catch (const db::DbError& e) {
        ui::message(ui::errorNumberAndText(e.code(), e.text()), QStringLiteral("提示"), ui::Icon::Critical);
    }
    return false;
}

void Cls_ReceiveBS::receive(db::Connection& source, const QString& typeId)
{
    // The object can be used again, so the state of an earlier receive is dropped first. After a
    // failure the two counters may hold a part of the work.
    m_updatedPersons = 0;
    m_copiedRows = 0;
    m_unitMap.clear();
    m_sourceKeys.clear();
    m_destinationKeys.clear();

    db::Connection& main = m_session.MainConnection;
    const auto relations = UnitRelationStore(main, UnitRelationStore::relationTableFor(typeId)).load();
    if (relations.isEmpty())
        return;
    QSet<QString> destinations;
    for (const UnitRelation& r : relations) {
        const QString key = UnitRelationStore::codeKey(r.sCode);
        if (m_unitMap.contains(key))
            continue; // the first relation of a source unit decides
        // The key is normalised for lookups, but the destination is only trimmed, because this is
        // the text written into B0110.
        m_unitMap.insert(key, r.dCode.trimmed());
        m_sourceKeys.append(key);
    }
    // Every destination named is cleared, also that of a source unit's second relation.
    for (const UnitRelation& r : relations) {
        // With relations 0101 to 0201 and 0101 to 0301, the map keeps 0201, yet both 0201 and 0301
        // are listed for clearing. Destinations shared by several sources are listed once.
        const QString key = UnitRelationStore::codeKey(r.dCode);
        if (!destinations.contains(key)) {
            destinations.insert(key);
            m_destinationKeys.append(key);
        }
    }

    QStringList tables;
    QStringList descriptions;
    {
        QSqlQuery q = main.query(
            QStringLiteral(
                "SELECT SetID, TypeID, Description FROM sr_BuiltCollect WHERE TypeID = ? ORDER BY RID"),
            {typeId});
        while (q.next()) {
            // The name is SetID and TypeID joined, for example A001 and A001 to A001A001. It
            // becomes part of SQL text and cannot be bound, hence checkedName.
            tables.append(db::checkedName(q.value(0).toString().trimmed() + q.value(1).toString().trimmed()));
            descriptions.append(q.value(2).toString());
        }
    }

    // Has to stay before the transaction and the deletes, because its messages promise that no
    // data was changed.
    checkEveryPersonArrives(source, typeId, tables);

    db::Transaction tx(main);
    // Clearing must come before copying, or it would delete the rows just received. An exception
    // in any step leaves before the commit.
    clearMappedUnits(tables);
    takeOverPersons(source);
    for (qsizetype i = 0; i < tables.size(); ++i)
        copySet(source, tables.at(i), descriptions.at(i));
    tx.commit();
    setStep(QStringLiteral("数据接收完毕！"));
}

void Cls_ReceiveBS::checkEveryPersonArrives(db::Connection& source, const QString& typeId,
                                            const QStringList& tables)
{
    // A row of a mapped unit that is not a web person's would be lost with the unit's cleared rows.
    const QString personTable = db::checkedName(QStringLiteral("A001") + typeId.trimmed());
    const QVariantList sourceParams = toParams(m_sourceKeys);
    for (const QString& table : tables) {
        // NULL ids are asked for separately, since length(NULL) <> 30 is not true in SQL and such
        // rows would slip through. The result is sorted and its first unit is the one reported.
        QSqlQuery q = source.query(QStringLiteral("SELECT upper(trim(B0110)), COUNT(*)") +
                                       rowsOfUnits(table, m_sourceKeys) +
                                       QStringLiteral(" AND (A0100 IS NULL OR length(A0100) <> 30) "
                                                      "GROUP BY upper(trim(B0110)) ORDER BY 1"),
                                   sourceParams);
        if (q.next())
            throw ReceiveFailure{
                QStringLiteral("数据文件中【%1】单位有%2条数据的人员编号不是网上申报的编号，无法接收！"
                               "数据未作任何改动。")
                    .arg(q.value(0).toString(), q.value(1).toString())};
    }

    // A mapped unit is cleared to be filled from the file; one the file brings nobody for would
    // only lose its persons (a unit mapped under the wrong person type, a second relation).
    QSet<QString> filled;
    {
        QSqlQuery q = source.query(QStringLiteral("SELECT DISTINCT upper(trim(B0110))") +
                                       rowsOfUnits(personTable, m_sourceKeys) + kWebPersons,
                                   sourceParams);
        // Collects the destinations that will receive at least one person. The lookup works
        // because upper(trim()) in SQL gives the same form as codeKey.
        while (q.next())
            filled.insert(UnitRelationStore::codeKey(m_unitMap.value(q.value(0).toString())));
    }
    QSet<QString> holdingPersons;
    {
        QSqlQuery q = m_session.MainConnection.query(QStringLiteral("SELECT DISTINCT upper(trim(B0110))") +
                                                         rowsOfUnits(personTable, m_destinationKeys),
                                                     toParams(m_destinationKeys));
        while (q.next())
            holdingPersons.insert(q.value(0).toString());
    }
    for (const QString& destination : std::as_const(m_destinationKeys)) {
        // In the example of 0101 mapped to 0201 and 0301, only 0201 counts as filled. If 0301 has
        // persons the receive stops here; if it has none, clearing it loses no person and it
        // passes.
        if (holdingPersons.contains(destination) && !filled.contains(destination))
            throw ReceiveFailure{
                QStringLiteral("数据文件中没有要接收到【%1】单位的人员，接收将删除该单位现有的人员！"
                               "数据未作任何改动。")
                    .arg(destination)};
    }
}

void Cls_ReceiveBS::clearMappedUnits(const QStringList& tables)
{
    setStep(QStringLiteral("正在进行数据整理......"));
    try {
        // Deletes by destination key, whereas the reads from the file go by source key.
        for (const QString& table : tables)
            m_session.MainConnection.execute(QStringLiteral("DELETE") + rowsOfUnits(table, m_destinationKeys),
                                             toParams(m_destinationKeys));
    } catch (const db::DbError&) {
        // The database's own error is replaced by one message, which ReceiveData shows without a
        // number.
        throw ReceiveFailure{QStringLiteral("在进行数据整理时，出现错误！")};
    }
}

// Copies C0127 from the source to persons already present in the main database. It matches on the
// normalised id and adds no persons.
void Cls_ReceiveBS::takeOverPersons(db::Connection& source)
{
    struct WebPerson
    {
        QString key;
        QVariant c0127;
    };
    std::vector<WebPerson> web;
    {
        QSqlQuery q = source.query(
            QStringLiteral("SELECT A0100, C0127 FROM A001A001 WHERE length(A0100) = 36 ORDER BY A0100"));
        while (q.next()) {
            QVariant value = q.value(1);
            // Text is trimmed; values of other types are passed on as they were read.
            if (value.typeId() == QMetaType::QString)
                value = value.toString().trimmed();
            web.push_back({UnitRelationStore::codeKey(q.value(0).toString()), value});
        }
    }
    // Without such persons there is nothing to look up, so an empty person table in the main
    // database is no failure then.
    if (web.empty())
        return;

    setStep(QStringLiteral("正在更新数据，请稍候......."));
    setProgress(0, int(web.size()));

    db::Connection& main = m_session.MainConnection;
    // Looked up by key: the file and the server sort ids differently, so no merge walk.
    QHash<QString, QStringList> local;
    {
        // Reads through the same connection after clearMappedUnits, so persons deleted there are
        // no longer found. Several stored ids may share one key, so each key holds a list of them
        // in their stored spelling.
        QSqlQuery q = main.query(QStringLiteral("SELECT A0100 FROM A001A001"));
        while (q.next()) {
            const QString id = q.value(0).toString();
            local[UnitRelationStore::codeKey(id)].append(id);
        }
    }
    if (local.isEmpty())
        throw ReceiveFailure{QStringLiteral("本机数据库中缺少人员数据，接收数据失败！")};
    // Every person is looked up before the first update, so an unknown one stops the work before
    // any C0127 is written.
    for (const WebPerson& person : web) {
        if (!local.contains(person.key))
            throw ReceiveFailure{QStringLiteral("在数据更新中发现未知数据，请与系统管理员联系！")};
    }
    for (const WebPerson& person : web) {
        // Uses the stored spelling, since the WHERE clause compares ids exactly. The counter below
        // counts persons, not updated rows.
        for (const QString& id : local.value(person.key))
            main.execute(QStringLiteral("UPDATE A001A001 SET C0127 = ? WHERE A0100 = ?"), {person.c0127, id});
        ++m_updatedPersons;
    }
}

void Cls_ReceiveBS::copySet(db::Connection& source, const QString& table, const QString& description)
{
    setStep(QStringLiteral("正在接收【") + description + QStringLiteral("】子集信息......."));
    const QString where = rowsOfUnits(table, m_sourceKeys) + kWebPersons;
    const QVariantList params = toParams(m_sourceKeys);
    // The count uses the same condition and values as the copy below, so it can serve as the
    // maximum of the progress display.
    const int count = source.scalar(QStringLiteral("SELECT COUNT(*)") + where, params).toInt();
    if (count > 0) {
        setProgress(0, count);
        int unitColumn = -1;
        int orderColumn = -1;
        db::CopyOptions options;
        options.eachRow = [&](db::CopyRow& row) {
            // The column positions are looked up at the first row and kept for the rest. A column
            // that is missing stays at -1, which matches no index, so its rule is simply not
            // applied.
            if (row.number() == 1) {
                unitColumn = row.indexOf(QStringLiteral("B0110"));
                orderColumn = row.indexOf(QStringLiteral("OrderID"));
            }
            for (int i = 0; i < row.columns().size(); ++i) {
                const QVariant& value = row.value(i);
                // The source unit is replaced by its destination: with 0101 mapped to 0201, a
                // stored 0101 is written as 0201. The WHERE clause admits mapped units only, so
                // the lookup finds an entry.
                if (i == unitColumn)
                    row.setValue(i, m_unitMap.value(UnitRelationStore::codeKey(value.toString())));
                else if (i == orderColumn && value.isNull())
                    row.setValue(i, 0);
                else if (value.typeId() == QMetaType::QString && !value.isNull())
                    row.setValue(i, value.toString().trimmed());
            }
            setProgress(row.number(), count);
        };
        m_copiedRows += db::copyRows(source, QStringLiteral("SELECT *") + where, params,
                                     m_session.MainConnection, table, options);
    }
    // Reset also when the table had no rows, so the next step does not start with old figures.
    if (UPercentLabel)
        UPercentLabel->clear();
    if (UProBar)
        UProBar->setValue(0);
}

void Cls_ReceiveBS::setStep(const QString& text)
{
    // The label is optional; without it the receive runs the same.
    if (UTableNameLabel)
        UTableNameLabel->setText(text);
}

void Cls_ReceiveBS::setProgress(int value, int maximum)
{
    if (UProBar) {
        // The maximum is set first because QProgressBar ignores a value outside its range: going
        // from a table of 5 rows to one of 20, a value of 8 would otherwise be dropped.
        UProBar->setMaximum(maximum);
        UProBar->setValue(value);
    }
    if (UPercentLabel)
        UPercentLabel->setText(QString::number(value) + QStringLiteral(" / ") + QString::number(maximum));
}

} // namespace zcps::exchange
