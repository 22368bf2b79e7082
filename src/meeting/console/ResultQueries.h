#pragma once

#include "panel/EvaluationKind.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zcps {
class Session;
}
namespace zcps::db {
class Connection;
}

namespace zcps::meeting {

// The candidates of a panel with their result figures, as the meeting console's grid shows them.
class ResultQueries
{
public:
    enum class Filter
    {
        All,
        NotPassed // result "02", empty or Null
    };
    // One grid row: number, name, sex, unit, agree, disagree, abstain, judges, result, as texts
    // (codes by their descriptions; a code without one is empty).
    using Row = QStringList;

    ResultQueries(Session& session, const panel::EvaluationKind& kind);

    // True when some candidate row holds one of the panel's codes.
    [[nodiscard]] bool hasCandidates(const QString& codeList) const;
    // Title: subject spelling descending, then evaluation number; merit: the merit sort order, one
    // row per honour title. A candidate whose subject is not a subject code is not listed.
    [[nodiscard]] QList<Row> rows(const QString& codeList, Filter filter = Filter::All) const;

    // Unit descriptions by upper-case unit code.
    [[nodiscard]] static QHash<QString, QString> unitDescriptions(db::Connection& connection,
                                                                  const QString& unitTable);

private:
    Session& m_session;
    const panel::EvaluationKind& m_kind;
};

} // namespace zcps::meeting
