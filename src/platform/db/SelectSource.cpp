/*
 * Decides whether a SELECT reads exactly one plainly named table, and which one. topLevelTokens
 * reduces the SQL to the tokens outside parentheses, and SelectSource::parse makes one pass over
 * them to refuse joins, set operations and grouping and to find FROM. It then steps forward from
 * FROM over the table name, an optional schema part and an optional alias, and whatever follows
 * must end the clause. A refusal carries a Chinese reason, success carries the table name, and the
 * two never appear together.
 */
#include "db/SelectSource.h"

#include <QRegularExpression>
#include <vector>

namespace zcps::db {
namespace {

struct Token
{
    enum Kind
    {
        Word,
        // Kept apart from Word so that a delimited name such as "join" is never taken for a
        // keyword, yet can still name the table.
        Quoted,
        Punct,
        Other
    } kind;
    QString text;
};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The tokens outside any parentheses; string literals and comments are skipped, so that a
// subquery or a quoted "join" never looks like part of the outer statement.
std::vector<Token> topLevelTokens(const QString& sql)
{
    std::vector<Token> tokens;
    // Tokens are recorded only at depth 0, so the inner FROM of extract(year from d) goes unseen
    // by the parser.
    int depth = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto push = [&](Token::Kind kind, QString text) {
        if (depth == 0)
            tokens.push_back({kind, std::move(text)});
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed comment swallows the rest of the statement.
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (sql.at(i) == QLatin1Char('\'')) {
                    // A doubled quote is an escaped quote inside the literal: 'it''s' is one
                    // literal, and ending it at the first pair would expose its tail as words.
                    if (i + 1 < n && sql.at(i + 1) == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
            // One token marks where the literal stood; its text never reaches the parser.
            push(Token::Other, QStringLiteral("'"));
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype end = sql.indexOf(close, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            push(Token::Quoted, sql.mid(i + 1, stop - i - 1));
            i = stop + 1;
        } else if (isWordStart(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            push(Token::Word, sql.mid(start, i - start));
        } else if (c.isDigit()) {
            // Letters are consumed with the digits, so 1e5 gives one number and no stray word
            // "e5".
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('.')))
                ++i;
            push(Token::Other, QStringLiteral("0"));
        } else if (c == QLatin1Char('(')) {
            // Pushed before depth rises, so the outer level still shows the opening parenthesis.
            // That is how parse recognises a subquery after FROM.
            push(Token::Punct, QStringLiteral("("));
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            // The floor of 0 keeps a stray ")" from making depth negative, which would hide every
            // later top-level token.
            depth = std::max(0, depth - 1);
            ++i;
        } else {
            push(Token::Punct, QString(c));
            ++i;
        }
    }
    return tokens;
}

bool isKeyword(const Token& t, const char* keyword)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// Words that end the FROM clause of a plain single-table SELECT.
bool endsFromClause(const Token& t)
{
    for (const char* k : {"WHERE", "ORDER", "LIMIT", "OFFSET", "FOR", "FETCH"}) {
        if (isKeyword(t, k))
            return true;
    }
    return false;
}

} // namespace

SelectSource SelectSource::parse(const QString& sql)
{
    SelectSource source;
    const std::vector<Token> t = topLevelTokens(sql);
    // Clears the table along with setting the reason, so isSingleTable() and reason() cannot
    // contradict each other.
    auto fail = [&](const char* why) {
        source.m_table.clear();
        source.m_reason = QString::fromUtf8(why);
        return source;
    };
    if (t.empty() || !isKeyword(t[0], "SELECT"))
        return fail("数据来源不是 SELECT 语句");
    if (t.size() > 1 && isKeyword(t[1], "DISTINCT"))
        return fail("数据来源取的是 DISTINCT 记录");
    // 0 can mean "not found" because token 0 is already known to be SELECT.
    std::size_t from = 0;
    for (std::size_t k = 1; k < t.size(); ++k) {
        if (isKeyword(t[k], "UNION") || isKeyword(t[k], "INTERSECT") || isKeyword(t[k], "EXCEPT"))
            return fail("数据来源合并了多个 SELECT");
        if (isKeyword(t[k], "JOIN"))
            return fail("数据来源连接了多个表");
        if (isKeyword(t[k], "GROUP") || isKeyword(t[k], "HAVING"))
            return fail("数据来源对记录分组");
        if (from == 0 && isKeyword(t[k], "FROM"))
            from = k;
    }
    if (from == 0 || from + 1 >= t.size())
        return fail("数据来源没有读取任何表");

    std::size_t k = from + 1;
    if (t[k].kind != Token::Word && t[k].kind != Token::Quoted)
        return fail("数据来源读自子查询");
    QString table = t[k].text;
    ++k;
    // For "select * from s.t as x where id = 1", k starts at 3 on s; the dot and t make the table
    // "s.t" and move k to 6, then AS and the alias move it to 8, on WHERE.
    if (k + 1 < t.size() && t[k].text == QLatin1String(".") &&
        (t[k + 1].kind == Token::Word || t[k + 1].kind == Token::Quoted)) {
        table += QLatin1Char('.') + t[k + 1].text;
        k += 2;
    }
    // Stricter than the tokenizer, which also accepts "$" and letters of other scripts in a word;
    // such table names are refused here.
    static const QRegularExpression plainName(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!plainName.match(table).hasMatch())
        return fail("数据来源的表名不是普通名称");
    // An alias, with or without AS.
    if (k < t.size() && isKeyword(t[k], "AS"))
        k += 2;
    else if (k < t.size() && t[k].kind == Token::Word && !endsFromClause(t[k]))
        ++k;
    // Tested after the alias is skipped, so "from a x, b" is caught as well as "from a, b".
    if (k < t.size() && t[k].text == QLatin1String(","))
        return fail("数据来源读取多个表");
    // Refuses leftovers such as the parenthesis of a table function, "from f(1)".
    if (k < t.size() && !endsFromClause(t[k]) && t[k].text != QLatin1String(";"))
        return fail("数据来源不是单表的 SELECT 语句");
    source.m_table = table;
    source.m_reason.clear();
    return source;
}

} // namespace zcps::db
