#pragma once

#include "panel/EvaluationKind.h"

#include <optional>
#include <QList>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::panel {

// One panel row.
struct Panel
{
    int id = 0; // SenateId
    QString year;
    QString codes; // the code list, codes joined by ":"
    QString name;
};

// One judge of a panel's judge list.
struct PanelMember
{
    QString A0100;
    QString B0110;    // the unit the judge was added under
    QString unitName; // Description of that unit
    QString name;     // A0101
};

// A panel as a window read it, with its judges, so a later save can tell whether another office
// has changed them since.
struct ReadPanel
{
    Panel panel;
    QList<PanelMember> members;
};

// The panels of one evaluation kind and their membership. Every value is bound; failures reach the
// caller as DbError, and a failed change leaves the tables as they were.
class PanelStore
{
public:
    PanelStore(db::Connection& connection, const EvaluationKind& kind);

    // Every panel, in the given ORDER BY (EvaluationKind::panelListOrder or currentListOrder).
    [[nodiscard]] QList<Panel> panels(const QString& order) const;
    [[nodiscard]] std::optional<Panel> panel(int id) const;
    [[nodiscard]] bool exists(int id) const;

    // The panel's judges whose unit and judge rows still exist, in the order they were saved.
    [[nodiscard]] QList<PanelMember> members(int id) const;
    // Every membership row of the panel: its number of judges.
    [[nodiscard]] int memberCount(int id) const;

    // Saves the panel found by year and code list (exact text): its name is updated, or a new
    // panel is made with the highest number plus 1 (1 for the first). Its membership becomes the
    // members given. All in one transaction that holds the panel table's write lock, so two offices
    // saving new panels at once get different numbers. Returns the panel's number.
    int save(const QString& year, const QString& codes, const QString& name,
             const QList<PanelMember>& members);
    // The same, but refused (nullopt, nothing written) when it would save over the panel read while
    // another office changed it since: the read panel's judges are no longer those read, or the
    // panel is gone and this save would make it anew. Without a read panel it is never refused.
    [[nodiscard]] std::optional<int> save(const QString& year, const QString& codes, const QString& name,
                                          const QList<PanelMember>& members,
                                          const std::optional<ReadPanel>& read);

    // Deletes the panel with its membership, accounts, ballots and the current-meeting row naming
    // it, all or nothing.
    void remove(int id);

private:
    db::Connection& m_connection;
    const EvaluationKind& m_kind;
};

} // namespace zcps::panel
