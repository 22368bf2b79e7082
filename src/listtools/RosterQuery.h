#pragma once

#include "db/BoundQuery.h"

#include <QString>
#include <QStringList>

namespace zcps::listtools {

// The statements that select a roster's persons, by scope and person type: one unit and the units
// below it (pBound 1), or the persons pSql selects (pBound 2). Values are bound; the merit order is
// the session's merit order clause.
class RosterQuery
{
public:
    int pBound = 1;
    db::BoundQuery pSql;
    QString DwNo;
    QString TypeID;
    QString meritOrder;     // the merit order clause (empty: the default order)
    QString judgeUnitTable; // the judges' unit table; empty: sr_Py_Department

    // The first roster of the window.
    [[nodiscard]] db::BoundQuery persons() const;
    // The title side's generate button: the subject and qualification codes, both required.
    [[nodiscard]] db::BoundQuery titleFiltered(const QString& subject, const QString& qualification) const;
    // The merit side's generate button: any of the subjects, and the honour title when given.
    [[nodiscard]] db::BoundQuery meritFiltered(const QStringList& subjects, const QString& honourTitle) const;

    // A subject condition list (" A0164='01' " + ":" + "05" ...) as an OR chain; 4 characters or
    // fewer stay as they are.
    [[nodiscard]] static QString checkCurZY(const QString& codes);

private:
    // The persons' range: the unit subtree, or the query's ids.
    void addScope(QString& sql, QVariantList& values) const;
    [[nodiscard]] QString meritOrderList() const;
};

} // namespace zcps::listtools
