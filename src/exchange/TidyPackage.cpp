/*
 * Cleans the information sets of a received package in place, driven by a table of rules. For each
 * person type the package's own list names the sets, and each set is handled in its own
 * transaction: empty rows are deleted, duplicate appraisals are reported, and the rest is
 * numbered. That order matters, because the duplicate search reads the old row numbers and the
 * numbering must not count rows about to go. Progress and warnings go through the one progress
 * object given at construction.
 */
#include "exchange/TidyPackage.h"

#include "db/DbError.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <vector>

namespace zcps::exchange {
namespace {

// Decides which branch of tidySet a set takes; the last two kinds delete empty rows first and
// number the rest.
enum class Numbering
{
    Unchanged,
    SingleRow, // every row gets 100
    Renumber,  // 100, 200, ... per person
    Appraisal, // duplicate report, then 100, 200, ... per unit and person
};

// The purge and order texts are spliced into SQL as they stand, so they must stay constants of
// this file. A rule numbered as Renumber or Appraisal needs both texts, since tidySet uses them
// without a null check; SingleRow rules leave both null.
struct SetRule
{
    const char* setId;
    const char* purge; // the condition of an empty row; nullptr: none
    const char* order; // the walk order: the columns the rows are numbered by
    Numbering numbering;
};

// clang-format off
const SetRule kRules[] = {
    {"A001", nullptr, nullptr, Numbering::SingleRow},
    {"A002", " where (C0201 is null) and (C0202 is null) and (C0203='' or C0203 is null) and (C0204='' or C0204 is null)",
     "B0110, A0100, ID, C0201", Numbering::Renumber},
    {"A003", nullptr, nullptr, Numbering::SingleRow},
    {"A004", " where (C0401='' or C0401 is null) and (C0402='' or C0402 is null) and (C0403='' or C0403 is null)"
             " and (C0404='' or C0404 is null) and (C0405='' or C0405 is null) and (C0406='' or C0406 is null)",
     "B0110, A0100, ID, C0401", Numbering::Renumber},
    {"A005", " where (C0501='' or C0501 is null) and (C0502='' or C0502 is null) and (C0503='' or C0503 is null)"
             " and (C0504='' or C0504 is null) and (C0505='' or C0505 is null)",
     "B0110, A0100, ID, C0501", Numbering::Renumber},
    {"A006", " where (C0601='' or C0601 is null) and (C0602='' or C0602 is null) and (C0603='' or C0603 is null)"
             " and (C0604='' or C0604 is null)",
     "B0110, A0100, ID, C0601", Numbering::Renumber},
    {"A007", " where (C0701='' or C0701 is null) and (C0702='' or C0702 is null) and (C0703='' or C0703 is null)"
             " and (C0704='' or C0704 is null)",
     "B0110, A0100, ID, C0701", Numbering::Renumber},
    {"A009", nullptr, nullptr, Numbering::SingleRow},
    {"A011", nullptr, nullptr, Numbering::SingleRow},
    {"A013", " where (A1301='' or A1301 is null)", "B0110, A0100, ID", Numbering::Renumber},
    {"A014", nullptr, nullptr, Numbering::SingleRow},
    {"A025", " where (A2510='' or A2510 is null) and (A2520='' or A2520 is null)",
     "B0110, A0100, ID, A2510", Numbering::Appraisal},
};
// clang-format on

const SetRule* ruleOf(const QString& setId)
{
    // The rule depends on the set id alone, so "A004" is treated alike for each person type.
    // Letter case is ignored because the id comes from the package's data.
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
        // The list is read in full and the query closed before any set is changed, so no open
        // result is left on the connection during the updates.
        std::vector<std::pair<QString, QString>> sets; // set id, description
        {
            QSqlQuery q = m_package.query(
                QStringLiteral(
                    "SELECT SetID, Description FROM sr_BuiltCollect WHERE TypeID = ? ORDER BY SetID"),
                {type});
            while (q.next())
                sets.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString());
        }
        // A type the package does not list is passed over without touching the progress display.
        if (sets.empty())
            continue;
        // The bar starts over for each type, with one step per set.
        m_progress.restart(int(sets.size()));
        for (const auto& [setId, description] : sets) {
            m_progress.setText(QStringLiteral("正在整理【") + description +
                               QStringLiteral("】子集信息......."));
            try {
                // Commits or throws before returning, so the sets already done keep their changes
                // when a later one fails.
                tidySet(setId, type);
            } catch (const db::DbError& e) {
                // The engine's text alone does not tell the user which part of the package failed.
                throw db::DbError(e.code(),
                                  QStringLiteral("整理【%1】子集信息时出错：%2").arg(description, e.text()),
                                  e.purpose());
            }
            // Runs after the set's transaction has ended, so event handlers called from here do
            // not fall inside it.
            QCoreApplication::processEvents();
            m_progress.step();
        }
    }
}

void TidyPackage::tidySet(const QString& setId, const QString& type)
{
    // The table name is set id plus type: "A004" and "A001" give "A004A001". A table name cannot
    // be bound as a parameter, and this one is built from package data, hence the name check
    // before it is spliced in.
    const QString table = db::checkedName(setId + type);
    const SetRule* rule = ruleOf(setId);
    // Deleting and renumbering belong together: if the numbering fails, the deleted rows come back
    // as well.
    db::Transaction transaction(m_package);
    if (!rule) {
        // Sets without a rule travel as they are; the table must still be there.
        (void)m_package.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table));
    } else if (rule->numbering == Numbering::SingleRow) {
        // There is no WHERE clause, so every row of the table gets 100, whichever person it
        // belongs to.
        m_package.execute(QStringLiteral("UPDATE %1 SET id = 100").arg(table));
    } else {
        // The purge text brings its own leading space and WHERE. A row goes only when all the
        // listed columns are empty; one filled column keeps it.
        m_package.execute(QStringLiteral("DELETE FROM %1%2").arg(table, QLatin1String(rule->purge)));
        const QString order = QLatin1String(rule->order);
        // Must come before renumber: that gives each row of a unit and person a different id,
        // after which no two rows could share one and the search would find nothing.
        if (rule->numbering == Numbering::Appraisal)
            reportDuplicateAppraisals(table, type);
        renumber(table, order, rule->numbering == Numbering::Appraisal);
    }
    transaction.commit();
}

// The old id comes before the content column in each order text, so rows keep their sequence, and
// RID settles ties. Ids 5, 5 and 9 of one person become 100, 200 and 300. If a person has one row
// in each of two units, numbering per person gives 100 and 200, while numbering per unit and
// person gives 100 in both. A Null id is tested separately because comparing it with <> would not
// select the row.
void TidyPackage::renumber(const QString& table, const QString& order, bool perUnitAndPerson)
{
    // Each row's place in the walk, counted afresh for each person (for appraisals, for each unit
    // and person), times 100; only rows whose number changes are written.
    m_package.execute(
        QStringLiteral("UPDATE %1 SET id = numbered.n * 100 FROM (SELECT RID, ROW_NUMBER() OVER "
                       "(PARTITION BY %2 ORDER BY %3, RID) AS n FROM %1) AS numbered "
                       "WHERE %1.RID = numbered.RID AND (%1.id IS NULL OR %1.id <> numbered.n * 100)")
            .arg(table, perUnitAndPerson ? QStringLiteral("B0110, A0100") : QStringLiteral("A0100"), order));
}

void TidyPackage::reportDuplicateAppraisals(const QString& table, const QString& type)
{
    // Every row that shares unit, person, row number and year with another, in walk order; a
    // Null part matches nothing.
    std::vector<std::pair<QString, QString>> rows; // unit, person
    {
        // The inner query yields one line per duplicated group and the join brings back each of
        // its rows. Two rows with the same unit, person, id 100 and year thus give two entries,
        // and two warnings later.
        QSqlQuery q = m_package.query(
            QStringLiteral(
                "SELECT t.B0110, t.A0100 FROM %1 AS t JOIN (SELECT B0110, A0100, id, A2510 FROM %1 "
                "GROUP BY B0110, A0100, id, A2510 HAVING count(*) > 1) AS d ON t.B0110 = d.B0110 "
                "AND t.A0100 = d.A0100 AND t.id = d.id AND t.A2510 = d.A2510 "
                "ORDER BY t.B0110, t.A0100, t.id, t.A2510, t.RID")
                .arg(table));
        while (q.next())
            rows.emplace_back(q.value(0).toString(), q.value(1).toString());
    }
    const QString personTable = db::checkedName(QStringLiteral("A001") + type);
    const QString unitTable = unitTableOf(type);
    // The names only make the warning readable. Testing for the tables first means a package
    // without them still gets its warnings, with the name left blank, where a query on a missing
    // table would fail the whole set.
    const bool hasPersons = m_package.tableExists(personTable);
    const bool hasUnits = m_package.tableExists(unitTable);
    for (const auto& [unitCode, person] : rows) {
        const QString name =
            hasPersons ? m_package
                             .scalar(QStringLiteral("SELECT A0101 FROM %1 WHERE A0100 = ?").arg(personTable),
                                     {person})
                             .toString()
                       : QString();
        const QString unit =
            hasUnits ? m_package
                           .scalar(QStringLiteral("SELECT Description FROM %1 WHERE Code = ?").arg(unitTable),
                                   {unitCode})
                           .toString()
                     : QString();
        // A warning only: the duplicate rows stay in the package and are numbered like the others.
        m_progress.warning(QStringLiteral(" ") + unit + QStringLiteral("--") + name +
                           QStringLiteral("的考核信息有错误，请查证！"));
    }
}

} // namespace zcps::exchange
