#pragma once

#include "db/BoundQuery.h"
#include "listtools/query/ConditionRow.h"
#include "listtools/query/FieldCatalog.h"
#include "listtools/query/QueryFailure.h"

#include <optional>
#include <QList>
#include <QString>
#include <QVariantList>

namespace zcps::listtools {

// The condition language of the query schemes: condition rows (a field, an operator, a value)
// combined by a logic expression over their numbers ("(1+2)*!3"). Each step yields the exact
// texts kept with a scheme for display, and the query that actually runs, in which every value
// is a bound parameter. Order of use: check, build, compose.

// One row's condition.
struct RowCondition
{
    QString table;       // the row's table, as the catalog spells it
    QString text;        // "A001A001.A0107 = '1'": stored and shown, never run
    QString boundText;   // "A001A001.A0107 = ?"
    QVariantList values; // for the placeholders of boundText, in order
};
// Row n at index n - 1.
using RowConditions = QList<RowCondition>;

struct ComposedQuery
{
    QString ComposedSql;  // the scheme's query text as stored and shown
    db::BoundQuery query; // SELECT DISTINCT of the persons' A0100 that runs
};

// Removes every blank from the expression (it stays so) and checks it against the row count:
// its characters, its row numbers, which token may follow which, that its parentheses pair, and
// that it is not too long (row references) or too deeply nested (parentheses) for either engine.
[[nodiscard]] std::optional<QueryFailure> CheckLogicExpression(QString& LogicExpression, int rowCount);

// Each row's condition, after the expression passed. A row must name a field of a set of the
// catalog's type, with that field's type and one of the ten operators, and a value its type reads.
[[nodiscard]] std::optional<QueryFailure> BuildRowConditions(const QList<ConditionRow>& rows,
                                                             const FieldCatalog& catalog, RowConditions& out);

// The query of a checked expression over built rows: the type's main table joined once with each
// further table the rows use.
[[nodiscard]] ComposedQuery ComposeQuerySql(const QString& LogicExpression, const RowConditions& rows,
                                            const QString& typeId);

// The three steps in their order.
struct CompiledScheme
{
    std::optional<QueryFailure> failure;
    QString LogicExpression; // blank-free
    RowConditions rows;
    ComposedQuery composed;

    [[nodiscard]] bool ok() const { return !failure.has_value(); }
};
[[nodiscard]] CompiledScheme compileScheme(const QList<ConditionRow>& rows, const QString& expression,
                                           const FieldCatalog& catalog);

} // namespace zcps::listtools
