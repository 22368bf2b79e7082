#pragma once

#include "panel/EvaluationKind.h"

#include <QList>
#include <QString>

namespace zcps {
class Session;
}

namespace zcps::meeting {

// What the result editor reads and writes: the panels, a panel's candidates with their pass
// state, and the pass states changed by hand.
class ResultEditStore
{
public:
    struct PanelRow
    {
        int panel = 0;
        QString year;
        QString codes;   // title: qualifications, last first, each followed by ":"; merit: joined by "+"
        QString subject; // title only
    };
    // The search dialog's criteria.
    struct Criteria
    {
        QString subjects;    // subject codes joined by ":"
        QString name;        // contained in the name, taken literally
        QString honourTitle; // merit: replaces the panel's honour titles when not empty
    };
    struct Candidate
    {
        qint64 rid = 0;
        QString number;
        QString unit; // the unit's description
        QString name;
        QString result;     // the pass code as read ("01", "02", empty)
        QString resultText; // its description in code set "OA"
    };
    struct Change
    {
        qint64 rid = 0;
        QString readResult; // the pass code when the candidate was loaded
        QString newResult;
    };

    ResultEditStore(Session& session, const panel::EvaluationKind& kind);

    [[nodiscard]] QList<PanelRow> panels() const;
    // The candidates of the panel in the console's order, narrowed by the criteria when given;
    // empty when the panel is gone.
    [[nodiscard]] QList<Candidate> candidates(int panel, const Criteria* criteria) const;
    // Writes every change in one transaction, each only where the pass code is still the one read.
    // False (nothing written) when another user changed one of the rows meanwhile.
    [[nodiscard]] bool save(const QList<Change>& changes);

private:
    Session& m_session;
    const panel::EvaluationKind& m_kind;
};

} // namespace zcps::meeting
