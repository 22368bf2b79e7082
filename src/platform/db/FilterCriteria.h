#pragma once

#include <functional>
#include <QString>
#include <QVariant>
#include <vector>

namespace zcps::db {

// The criteria of a recordset filter or find: comparisons of a column with a literal
// (=, <>, <, >, <=, >=, like with % or *), joined by "and". Literals are 'text' (a quote doubled
// inside), bare numbers, #YYYY-MM-DD# dates or null. Text compares without regard to letter case;
// a number compares numerically with a numeric column or a text that reads as a number.
class FilterCriteria
{
public:
    // Resolves a column name to its index in a row, or -1.
    using ColumnLookup = std::function<int(const QString&)>;

    FilterCriteria() = default;
    // Throws DbError on a malformed text or an unknown column; purpose names the operation.
    [[nodiscard]] static FilterCriteria parse(const QString& text, const ColumnLookup& column,
                                              const QString& purpose);

    [[nodiscard]] bool isEmpty() const { return m_terms.empty(); }
    [[nodiscard]] int termCount() const { return static_cast<int>(m_terms.size()); }
    // row points at the row's cells, in column order.
    [[nodiscard]] bool matches(const QVariant* row) const;

private:
    enum class Op
    {
        Eq,
        Ne,
        Lt,
        Gt,
        Le,
        Ge,
        Like
    };
    enum class Literal
    {
        Text,
        Number,
        Null
    };
    struct Term
    {
        int column = -1;
        Op op = Op::Eq;
        Literal kind = Literal::Text;
        QString text;
        double number = 0;
        bool textIsNumber = false;
        [[nodiscard]] bool test(const QVariant& cell) const;
    };

    std::vector<Term> m_terms;
};

} // namespace zcps::db
