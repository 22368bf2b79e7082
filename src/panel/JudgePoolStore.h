#pragma once

#include "panel/EvaluationKind.h"

#include <QList>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::panel {

// One judge as the pool, blacklist and panel dialogs list it.
struct PoolJudge
{
    QString A0100;
    QString B0110;
    QString name;     // A0101
    QString unitName; // Description of the judge's unit; empty when the unit table lacks it
};

// The two lists of the judge-pool dialog (Pool: not in the kind's pool / in it) or of the
// blacklist dialog (Blacklist: pool judges not blacklisted / blacklisted), and the flag each
// dialog writes. "0", the empty text and NULL all count as a flag not set.
class JudgePoolStore
{
public:
    enum class Mode
    {
        Pool,
        Blacklist
    };

    JudgePoolStore(db::Connection& connection, const EvaluationKind& kind, Mode mode);

    // The column the save writes: the kind's pool flag, or BlackSign.
    [[nodiscard]] QString flagColumn() const;

    // The left list of the clicked unit. Pool: judges outside the pool and not blacklisted, of the
    // unit and the units below it (title) or of the unit alone (merit). Blacklist: pool judges of
    // the unit alone that are not blacklisted.
    [[nodiscard]] QList<PoolJudge> pending(const QString& unitCode) const;
    // The right list. Pool: pool judges not blacklisted of the unit and the units below it.
    // Blacklist: blacklisted pool judges of the unit alone. Only judges whose unit is in the unit table.
    [[nodiscard]] QList<PoolJudge> chosen(const QString& unitCode) const;

    // Writes the flag "1" for the chosen judges and "0" for the pending ones, in one transaction:
    // all of them or none. A judge no longer in the table is passed over.
    void save(const QList<PoolJudge>& chosen, const QList<PoolJudge>& pending);

    // The judges the panel window offers: in the kind's pool and not blacklisted, by OrderID.
    [[nodiscard]] static QList<PoolJudge> poolJudges(db::Connection& connection, const EvaluationKind& kind);

private:
    [[nodiscard]] QList<PoolJudge> read(const QString& join, const QString& where,
                                        const QVariantList& params) const;

    db::Connection& m_connection;
    const EvaluationKind& m_kind;
    Mode m_mode;
};

} // namespace zcps::panel
