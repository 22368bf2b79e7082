/*
 * Compiles condition rows and a logic expression over their row numbers into SQL. compileScheme
 * runs three stages that build on each other: the expression is checked, each row becomes a
 * condition, and the conditions are put in place of their numbers. Two forms are built side by
 * side: a stored text with the values written into it, and a query with "?" placeholders whose
 * value list must follow the order of the placeholders. A failure in a stage is returned as a
 * message and ends the compilation.
 */
#include "listtools/query/QueryLanguage.h"

#include "db/LikePattern.h"
#include "listtools/query/ConditionValues.h"

#include <algorithm>
#include <QSet>

namespace zcps::listtools {
namespace {

const QString kExpressionTitle = QStringLiteral("表达式校验");
const QString kRowTitle = QStringLiteral("行条件校验");
const QString kConditionTitle = QStringLiteral("条件错误");

QueryFailure expressionFailure(const QString& message)
{
    return {message, kExpressionTitle, QueryFailure::Icon::Exclamation};
}

// Positions count from 1 in the expression after its spaces were removed, not in the text as
// typed.
QueryFailure positionFailure(qsizetype position)
{
    return expressionFailure(QStringLiteral("在第%1个字符处出现语法错误！").arg(position));
}

QueryFailure conditionFailure(int row, const QString& what)
{
    return {QStringLiteral("第%1行%2").arg(row).arg(what), kConditionTitle, QueryFailure::Icon::Exclamation};
}

// How large a condition may grow. SQLite refuses an expression tree deeper than 1000 and runs out
// of parser stack at some twenty nested parentheses, where PostgreSQL would run the query; these
// limits hold on both engines alike and leave room for the queries that wrap a scheme's query.
constexpr int kMostTerms = 300;
constexpr int kMostNesting = 10;

// Accepts ASCII digits only, where QChar::isDigit would also take digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A row number read from the expression is valid when it does not begin with "0" and is at most
// the row count; compared as digits, so no length of number overflows.
bool validRowNumber(const QString& number, int rowCount)
{
    if (number.startsWith(QLatin1Char('0')))
        return false;
    // With 12 rows, "9" passes for being shorter and "123" fails for being longer. At equal
    // length, text order is number order, so "12" passes and "13" fails.
    const QString count = QString::number(rowCount);
    if (number.size() != count.size())
        return number.size() < count.size();
    return number <= count;
}

// The token pairs the expression allows: S the start, E the end, N a digit.
bool allowedPair(const QString& pair)
{
    // A pair that is not listed is an error, so "()", "1(", ")1" and "!!" are refused by their
    // absence. Digits arrive as N, which makes NN the inside of a longer number.
    static const QSet<QString> pairs = [] {
        QSet<QString> set;
        for (const QString& p :
             QStringLiteral("SN,S(,S!,SE,NN,N+,N*,N),NE,+N,+!,*N,*!,(N,((,(!,)+,)*,)),)E,!N,!(,+(,*(")
                 .split(QLatin1Char(',')))
            set.insert(p);
        // The last step of the pair walk sees the end mark alone, so "E" must be allowed by
        // itself.
        set.insert(QStringLiteral("E"));
        return set;
    }();
    return pairs.contains(pair);
}

bool isTextType(const QString& type)
{
    return type == QLatin1String("VARCHAR") || type == QLatin1String("TEXT");
}

bool isComparison(const QString& op)
{
    // "<>" is not in this list: buildRow takes it for text fields and reports a syntax error for
    // dates and numbers.
    static const QStringList ops{QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"),
                                 QStringLiteral(">="), QStringLiteral("<=")};
    return ops.contains(op);
}

// Operators are matched by exact spelling and letter case, so "like" or "IS NULL" is not
// recognised.
bool isOperator(const QString& op)
{
    static const QStringList ops{QStringLiteral("="),      QStringLiteral("<>"),    QStringLiteral(">"),
                                 QStringLiteral("<"),      QStringLiteral(">="),    QStringLiteral("<="),
                                 QStringLiteral("LLike"),  QStringLiteral("RLike"), QStringLiteral("Like"),
                                 QStringLiteral("Is Null")};
    return ops.contains(op);
}

// The condition of one row after its field: the stored text, the bound text and its values.
struct Condition
{
    QString text;
    QString bound;
    QVariantList values;
};

// " op ?": a comparison with its value bound.
QString compared(const QString& op)
{
    return QLatin1Char(' ') + op + QStringLiteral(" ?");
}

Condition textCondition(const QString& op, const QString& v)
{
    const QString like = QStringLiteral(" LIKE ? ESCAPE '") + QChar(db::kLikeEscape) + QLatin1Char('\'');
    // The "%" is added after escapeLike has run, so it stays a wildcard. For "ab", LLike binds
    // "ab%", RLike "%ab" and Like "%ab%".
    const QString escaped = db::escapeLike(v);
    if (op == QLatin1String("LLike"))
        return Condition{QStringLiteral(" Like  '") + v + QStringLiteral("%' "),
                         like,
                         {QString(escaped + QLatin1Char('%'))}};
    if (op == QLatin1String("RLike"))
        return Condition{QStringLiteral(" Like '%") + v + QStringLiteral("' "),
                         like,
                         {QString(QLatin1Char('%') + escaped)}};
    if (op == QLatin1String("Like"))
        return Condition{QStringLiteral(" Like '%") + v + QStringLiteral("%' "),
                         like,
                         {QString(QLatin1Char('%') + escaped + QLatin1Char('%'))}};
    if (op == QLatin1String("Is Null"))
        return Condition{QStringLiteral(" Is Null "), QStringLiteral(" IS NULL"), {}};
    // What remains here are the six comparisons, "<>" among them, because buildRow has already
    // refused unknown operators.
    return Condition{QLatin1Char(' ') + op + QStringLiteral(" '") + v + QLatin1Char('\''), compared(op), {v}};
}

// Turns one row into its condition, with n as the row number counted from 1 for messages. The
// output is written at the very end, so a failure leaves it untouched.
std::optional<QueryFailure> buildRow(const ConditionRow& row, int n, const FieldCatalog::Field& field,
                                     RowCondition& out)
{
    const QString& type = row.FieldType;
    const QString& op = row.Operation;
    // For a coded field this is the picked code while the view value is the text beside it;
    // without a code both are the same text. The date and number branches require both to parse.
    const QString& v = row.value();
    const QString& shown = row.ViewValue;
    const QString syntax = QStringLiteral("存在语法错误！");
    const QString invalid = QStringLiteral("存在无效数据！");

    std::optional<Condition> condition;
    if (!isOperator(op)) {
        return conditionFailure(n, syntax);
    } else if (isTextType(type)) {
        condition = textCondition(op, v);
    } else if (type == QLatin1String("DATETIME") || type == QLatin1String("DATETIME6") ||
               type == QLatin1String("INT") || type == QLatin1String("FLOAT")) {
        // Tested before any value is parsed, because this operator needs none and the value may be
        // empty.
        if (op == QLatin1String("Is Null")) {
            condition = Condition{QStringLiteral(" Is Null"), QStringLiteral(" IS NULL"), {}};
        } else if (!isComparison(op)) {
            return conditionFailure(n, syntax);
        } else if (type == QLatin1String("DATETIME")) {
            // The bound value is rewritten with zero-padded parts: "1996.6.5" binds "1996-06-05",
            // whereas the stored text keeps what was typed.
            const auto date = parseConditionDate(v);
            if (!parseConditionDate(shown) || !date)
                return conditionFailure(n, QStringLiteral("日期值格式不正确，如“1996-06-05”。"));
            condition = Condition{QLatin1Char(' ') + op + QStringLiteral(" '") + v + QLatin1Char('\''),
                                  compared(op),
                                  {date->toString(QStringLiteral("yyyy-MM-dd"))}};
        } else if (type == QLatin1String("DATETIME6")) {
            // A month is compared as its first day, so "1996-05" binds "1996-05-01".
            const auto month = parseConditionMonth(v);
            if (!parseConditionMonth(shown) || !month)
                return conditionFailure(n, QStringLiteral("日期值格式不正确，如“1996-05”。"));
            condition = Condition{QLatin1Char(' ') + op + QStringLiteral(" '") + v + QStringLiteral("-01'"),
                                  compared(op),
                                  {month->toString(QStringLiteral("yyyy-MM-dd"))}};
        } else if (type == QLatin1String("INT")) {
            // The parsed number is bound as a number, not as text.
            const auto number = parseConditionInt(v);
            if (!parseConditionInt(shown) || !number)
                return conditionFailure(n, invalid);
            condition = Condition{QLatin1Char(' ') + op + QLatin1Char(' ') + v, compared(op), {*number}};
        } else {
            const auto number = parseConditionFloat(v);
            if (!parseConditionFloat(shown) || !number)
                return conditionFailure(n, invalid);
            condition = Condition{QLatin1Char(' ') + op + QLatin1Char(' ') + v, compared(op), {*number}};
        }
    } else {
        return conditionFailure(n, syntax);
    }

    // The bound text takes table and field names from the catalog, while the stored text keeps the
    // row's own spelling. As the catalog matches names without regard to case, the two may differ
    // in case.
    out.table = field.table;
    out.text = row.TableName + QLatin1Char('.') + row.FieldName + condition->text;
    out.boundText = field.table + QLatin1Char('.') + field.name + condition->bound;
    out.values = condition->values;
    return std::nullopt;
}

// The first four characters decide, so the table counts as the main one whatever type follows;
// ComposeQuerySql adds no join for it.
bool isMainTable(const QString& table)
{
    return table.left(4).compare(QLatin1String("A001"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Checks the expression and strips its spaces in the caller's string, which ComposeQuerySql
// depends on. The order of checks matters: characters first, so that no typed letter can pass for
// the S and E marks, then row numbers, neighbouring tokens, parentheses and finally size.
std::optional<QueryFailure> CheckLogicExpression(QString& LogicExpression, int rowCount)
{
    if (LogicExpression.trimmed().isEmpty() || rowCount < 1)
        return expressionFailure(QStringLiteral("没有有效的查询条件，或条件表达式为空！"));
    // Spaces vanish before anything is read, so "1 2" counts as row 12. Other white space stays
    // and is reported as an invalid character.
    LogicExpression.remove(QLatin1Char(' '));
    const QString& e = LogicExpression;

    for (const QChar c : e) {
        const bool known = QStringLiteral("0123456789!*+()").contains(c);
        // With fewer than ten rows no valid row number contains a "0", so it is reported as a bad
        // character.
        if (!known || (c == QLatin1Char('0') && rowCount < 10))
            return expressionFailure(QStringLiteral("【") + c + QStringLiteral("】字符为无效字符！"));
    }

    for (qsizetype i = 0; i < e.size();) {
        if (!isDigit(e.at(i))) {
            ++i;
            continue;
        }
        // Takes the whole run of digits, so "1+12" yields the numbers 1 and 12.
        qsizetype end = i;
        while (end < e.size() && isDigit(e.at(end)))
            ++end;
        const QString number = e.mid(i, end - i);
        if (!validRowNumber(number, rowCount))
            return expressionFailure(QStringLiteral("【") + number + QStringLiteral("】为无效行数！"));
        i = end;
    }

    // The marks let the start and end be checked like any other pair. "1+)" becomes "S1+)E": "S1"
    // and "1+" pass, "+)" fails at k = 3, and position 2 is reported, the "+" that opens the bad
    // pair. A wrong first character gives position 0.
    const QString marked = QLatin1Char('S') + e + QLatin1Char('E');
    for (qsizetype k = 1; k <= marked.size(); ++k) {
        QString pair = marked.mid(k - 1, 2);
        for (QChar& c : pair) {
            if (isDigit(c))
                c = QLatin1Char('N');
        }
        if (!allowedPair(pair))
            return positionFailure(k - 1);
    }

    // A ")" without partner, or the first "(" left open, stops the query at the database.
    QList<qsizetype> open;
    qsizetype deepest = 0;
    int terms = 0;
    for (qsizetype i = 0; i < e.size(); ++i) {
        if (e.at(i) == QLatin1Char('(')) {
            // Keeps the positions of the open parentheses as a stack, counted from 1. For "((1" it
            // ends as 1 and 2, and the first of them is reported.
            open.append(i + 1);
            // Measures how many are open at once: "((1)+2)" has depth 2, "(1)+(2)" depth 1.
            deepest = std::max(deepest, open.size());
        } else if (e.at(i) == QLatin1Char(')')) {
            if (open.isEmpty())
                return positionFailure(i + 1);
            open.removeLast();
        } else if (isDigit(e.at(i)) && (i == 0 || !isDigit(e.at(i - 1)))) {
            // Counts a number at its first digit, so "12+3" has two terms. A row named twice
            // counts twice, since its condition is inserted each time.
            ++terms;
        }
    }
    if (!open.isEmpty())
        return positionFailure(open.first());
    if (terms > kMostTerms)
        return expressionFailure(QStringLiteral("表达式过长：最多可以引用%1个条件，现有%2个，请简化表达式！")
                                     .arg(kMostTerms)
                                     .arg(terms));
    if (deepest > kMostNesting)
        return expressionFailure(QStringLiteral("表达式中的括号嵌套过深：最多%1层，现有%2层，请简化表达式！")
                                     .arg(kMostNesting)
                                     .arg(deepest));
    return std::nullopt;
}

// Works in two passes: the names and types of all rows are checked before any value is read, so a
// wrong field in row 5 is reported ahead of a bad value in row 1. Rows that the expression does
// not name are checked as well.
std::optional<QueryFailure> BuildRowConditions(const QList<ConditionRow>& rows, const FieldCatalog& catalog,
                                               RowConditions& out)
{
    QList<const FieldCatalog::Field*> fields;
    for (int n = 1; n <= rows.size(); ++n) {
        const ConditionRow& row = rows.at(n - 1);
        const FieldCatalog::Field* field = row.TableName.isEmpty() || row.FieldName.isEmpty()
                                               ? nullptr
                                               : catalog.find(row.TableName, row.FieldName);
        // The row's stored type must equal the catalog's exactly, because buildRow goes by the
        // row's type to choose how the value is read.
        if (!field || field->type != row.FieldType)
            return QueryFailure{QStringLiteral("第%1行出现语法错误！").arg(n), kRowTitle,
                                QueryFailure::Icon::Information};
        fields.append(field);
    }

    RowConditions built;
    built.resize(rows.size());
    for (int n = 1; n <= rows.size(); ++n) {
        if (auto failure = buildRow(rows.at(n - 1), n, *fields.at(n - 1), built[n - 1]))
            return failure;
    }
    // Handed over only when each row succeeded, so after a failure the caller's list is unchanged.
    out = built;
    return std::nullopt;
}

// Expects an expression that passed CheckLogicExpression and one entry per condition row: the row
// numbers index the list directly. Precedence is left to SQL, where NOT binds before AND and AND
// before OR, so "1+2*3" means 1 or (2 and 3).
ComposedQuery ComposeQuerySql(const QString& LogicExpression, const RowConditions& rows,
                              const QString& typeId)
{
    const QString main = QStringLiteral("A001") + typeId;

    // The expression: each row number becomes its condition.
    QString shown;
    QString bound;
    QVariantList values;
    QString number;
    // Runs one step past the end, with a null character, so that a number closing the expression
    // is still replaced; the switch then ignores that character.
    for (qsizetype i = 0; i <= LogicExpression.size(); ++i) {
        const QChar c = i < LogicExpression.size() ? LogicExpression.at(i) : QChar();
        if (i < LogicExpression.size() && isDigit(c)) {
            number += c;
            continue;
        }
        if (!number.isEmpty()) {
            const RowCondition& row = rows.at(number.toInt() - 1);
            shown += row.text;
            // The parentheses keep a condition whole beneath a NOT: "!1" becomes "NOT (table.field
            // = ?)".
            bound += QLatin1Char('(') + row.boundText + QLatin1Char(')');
            // Values are added at each mention, in step with the placeholders: "1*2+1" yields the
            // values of rows 1, 2 and 1.
            values += row.values;
            number.clear();
        }
        switch (c.unicode()) {
        case '+':
            shown += QStringLiteral(" Or ");
            bound += QStringLiteral(" OR ");
            break;
        case '*':
            shown += QStringLiteral(" And ");
            bound += QStringLiteral(" AND ");
            break;
        case '(':
            shown += QStringLiteral(" ( ");
            bound += QLatin1Char('(');
            break;
        case ')':
            shown += QStringLiteral(" ) ");
            bound += QLatin1Char(')');
            break;
        case '!':
            shown += QStringLiteral(" Not ");
            bound += QStringLiteral("NOT ");
            break;
        default:
            break;
        }
    }

    // The joins: every table the rows use besides the main one, once, in row order.
    QString prefix;
    QString tables = QLatin1Char(' ') + main;
    QString joins;
    QSet<QString> joined;
    // Goes through all condition rows, also those the expression leaves out. Table names are
    // compared in upper case, so a table is joined once however it is spelled.
    for (const RowCondition& row : rows) {
        if (isMainTable(row.table) || joined.contains(row.table.toUpper()))
            continue;
        joined.insert(row.table.toUpper());
        // The stored text nests its joins, so each join needs one "(" at the front to match the
        // ")" it ends with. Two joined tables give "((main Inner Join t1 on ...) Inner Join t2 on
        // ...)". The bound query lists its joins flat.
        prefix += QLatin1Char('(');
        tables += QStringLiteral(" Inner Join ") + row.table + QStringLiteral(" on ") + main +
                  QStringLiteral(".A0100=") + row.table + QStringLiteral(".A0100) ");
        joins += QStringLiteral(" INNER JOIN ") + row.table + QStringLiteral(" ON ") + main +
                 QStringLiteral(".A0100=") + row.table + QStringLiteral(".A0100");
    }

    ComposedQuery composed;
    composed.ComposedSql = QStringLiteral("Select Distinct(") + main + QStringLiteral(".A0100) from ") +
                           prefix + tables + QStringLiteral("  Where  ") + shown;
    // DISTINCT is needed because a joined table may hold several matching rows for one A0100.
    composed.query.sql = QStringLiteral("SELECT DISTINCT ") + main + QStringLiteral(".A0100 FROM ") + main +
                         joins + QStringLiteral(" WHERE ") + bound;
    composed.query.values = values;
    return composed;
}

// Runs the stages in order and skips the rest after a failure. The result carries the expression
// without spaces even when a later stage fails, and the composed query is filled only when there
// is no failure.
CompiledScheme compileScheme(const QList<ConditionRow>& rows, const QString& expression,
                             const FieldCatalog& catalog)
{
    CompiledScheme result;
    result.LogicExpression = expression;
    result.failure = CheckLogicExpression(result.LogicExpression, int(rows.size()));
    if (!result.failure)
        result.failure = BuildRowConditions(rows, catalog, result.rows);
    if (!result.failure)
        result.composed = ComposeQuerySql(result.LogicExpression, result.rows, catalog.typeId());
    return result;
}

} // namespace zcps::listtools
