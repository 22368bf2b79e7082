#include "exchange/TidyPackage.h"

#include "db/SqlNames.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>
#include <vector>

namespace zcps::exchange {
namespace {

enum class Numbering
{
    Unchanged,
    SingleRow, // every row gets 100
    Renumber,  // 100, 200, ... per person
    Appraisal, // duplicate report, then 100, 200, ... per unit and person
};

struct SetRule
{
    const char* setId;
    const char* purge; // the condition of an empty row; nullptr: none
    const char* order; // the walk order
    Numbering numbering;
};

// clang-format off
const SetRule kRules[] = {
    {"A001", nullptr, nullptr, Numbering::SingleRow},
    {"A002", " where (C0201 is null) and (C0202 is null) and (C0203='' or C0203 is null) and (C0204='' or C0204 is null)",
     " ORDER BY B0110, A0100, ID, C0201", Numbering::Renumber},
    {"A003", nullptr, nullptr, Numbering::SingleRow},
    {"A004", " where (C0401='' or C0401 is null) and (C0402='' or C0402 is null) and (C0403='' or C0403 is null)"
             " and (C0404='' or C0404 is null) and (C0405='' or C0405 is null) and (C0406='' or C0406 is null)",
     " ORDER BY B0110, A0100, ID, C0401", Numbering::Renumber},
    {"A005", " where (C0501='' or C0501 is null) and (C0502='' or C0502 is null) and (C0503='' or C0503 is null)"
             " and (C0504='' or C0504 is null) and (C0505='' or C0505 is null)",
     " ORDER BY B0110, A0100, ID, C0501", Numbering::Renumber},
    {"A006", " where (C0601='' or C0601 is null) and (C0602='' or C0602 is null) and (C0603='' or C0603 is null)"
             " and (C0604='' or C0604 is null)",
     " ORDER BY B0110, A0100, ID, C0601", Numbering::Renumber},
    {"A007", " where (C0701='' or C0701 is null) and (C0702='' or C0702 is null) and (C0703='' or C0703 is null)"
             " and (C0704='' or C0704 is null)",
     " ORDER BY B0110, A0100, ID, C0701", Numbering::Renumber},
    {"A009", nullptr, nullptr, Numbering::SingleRow},
    {"A011", nullptr, nullptr, Numbering::SingleRow},
    {"A013", " where (A1301='' or A1301 is null)", " ORDER BY B0110, A0100, ID", Numbering::Renumber},
    {"A014", nullptr, nullptr, Numbering::SingleRow},
    {"A025", " where (A2510='' or A2510 is null) and (A2520='' or A2520 is null)",
     " ORDER BY B0110, A0100, ID, A2510", Numbering::Appraisal},
};
// clang-format on

const SetRule* ruleOf(const QString& setId)
{
    for (const SetRule& rule : kRules) {
        if (setId.compare(QLatin1String(rule.setId), Qt::CaseInsensitive) == 0)
            return &rule;
    }
    return nullptr;
}

// The unit table a person type's units live in.
QString unitTableOf(const QString& type)
{
    return type == QLatin1String("A001") ? QStringLiteral("sr_PS_Department")
                                         : QStringLiteral("sr_Py_Department");
}

} // namespace

TidyPackage::TidyPackage(db::Connection& package, ReceiveProgress progress)
    : m_package(package), m_progress(std::move(progress))
{}

void TidyPackage::run(const QStringList& types)
{
    for (const QString& type : types) {
        std::vector<std::pair<QString, QString>> sets; // set id, description
        {
            QSqlQuery q = m_package.query(
                QStringLiteral(
                    "SELECT SetID, Description FROM sr_BuiltCollect WHERE TypeID = ? ORDER BY SetID"),
                {type});
            while (q.next())
                sets.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString());
        }
        if (sets.empty())
            continue;
        m_progress.restart(int(sets.size()));
        for (const auto& [setId, description] : sets) {
            m_progress.setText(QStringLiteral("正在整理【") + description +
                               QStringLiteral("】子集信息......."));
            tidySet(setId, type);
            QCoreApplication::processEvents();
            m_progress.step();
        }
    }
}

void TidyPackage::tidySet(const QString& setId, const QString& type)
{
    const QString table = db::checkedName(setId + type);
    const SetRule* rule = ruleOf(setId);
    db::Transaction transaction(m_package);
    if (!rule) {
        // Sets without a rule travel as they are; the table must still be there.
        (void)m_package.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table));
    } else if (rule->numbering == Numbering::SingleRow) {
        m_package.execute(QStringLiteral("UPDATE %1 SET id = 100").arg(table));
    } else {
        m_package.execute(QStringLiteral("DELETE FROM %1%2").arg(table, QLatin1String(rule->purge)));
        const QString order = QLatin1String(rule->order);
        if (rule->numbering == Numbering::Appraisal)
            reportDuplicateAppraisals(table, order, type);
        renumber(table, order, rule->numbering == Numbering::Appraisal);
    }
    transaction.commit();
}

void TidyPackage::renumber(const QString& table, const QString& order, bool perUnitAndPerson)
{
    std::vector<std::pair<qlonglong, int>> changes; // RID, new id
    {
        QSqlQuery q =
            m_package.query(QStringLiteral("SELECT RID, B0110, A0100, id FROM %1%2, RID").arg(table, order));
        QString previous;
        bool first = true;
        int counter = 0;
        while (q.next()) {
            const QString person =
                (perUnitAndPerson ? q.value(1).toString() + QChar(0x1f) : QString()) + q.value(2).toString();
            if (first || person.compare(previous, Qt::CaseInsensitive) != 0)
                counter = 1;
            first = false;
            previous = person;
            const int id = counter * 100;
            if (q.value(3).isNull() || q.value(3).toLongLong() != id)
                changes.emplace_back(q.value(0).toLongLong(), id);
            ++counter;
        }
    }
    if (changes.empty())
        return;
    QSqlQuery update(m_package.database());
    const QString sql = QStringLiteral("UPDATE %1 SET id = ? WHERE RID = ?").arg(table);
    if (!update.prepare(sql))
        throw db::DbError::fromSql(update.lastError(), sql);
    for (const auto& [rid, id] : changes) {
        update.addBindValue(id);
        update.addBindValue(rid);
        if (!update.exec())
            throw db::DbError::fromSql(update.lastError(), sql);
    }
}

void TidyPackage::reportDuplicateAppraisals(const QString& table, const QString& order, const QString& type)
{
    struct Row
    {
        QString unit;
        QString person;
        QString key; // empty when a part is Null: Null equals nothing
    };
    std::vector<Row> rows;
    QHash<QString, int> counts;
    {
        QSqlQuery q = m_package.query(
            QStringLiteral("SELECT B0110, A0100, id, A2510 FROM %1%2, RID").arg(table, order));
        while (q.next()) {
            Row row{q.value(0).toString(), q.value(1).toString(), {}};
            if (!q.value(0).isNull() && !q.value(1).isNull() && !q.value(2).isNull() &&
                !q.value(3).isNull()) {
                row.key = QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                      q.value(3).toString()}
                              .join(QChar(0x1f))
                              .toUpper();
                ++counts[row.key];
            }
            rows.push_back(std::move(row));
        }
    }
    const QString personTable = db::checkedName(QStringLiteral("A001") + type);
    const QString unitTable = unitTableOf(type);
    const bool hasPersons = m_package.tableExists(personTable);
    const bool hasUnits = m_package.tableExists(unitTable);
    for (const Row& row : rows) {
        if (row.key.isEmpty() || counts.value(row.key) < 2)
            continue;
        const QString name =
            hasPersons ? m_package
                             .scalar(QStringLiteral("SELECT A0101 FROM %1 WHERE A0100 = ?").arg(personTable),
                                     {row.person})
                             .toString()
                       : QString();
        const QString unit =
            hasUnits ? m_package
                           .scalar(QStringLiteral("SELECT Description FROM %1 WHERE Code = ?").arg(unitTable),
                                   {row.unit})
                           .toString()
                     : QString();
        m_progress.warning(QStringLiteral(" ") + unit + QStringLiteral("--") + name +
                           QStringLiteral("的考核信息有错误，请查证！"));
    }
}

} // namespace zcps::exchange
