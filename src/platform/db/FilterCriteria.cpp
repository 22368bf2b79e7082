/*
 * Parses a filter text into a list of comparisons and tests rows against them in memory. parse
 * drives a small cursor class through field, operator and literal, once per comparison, and
 * resolves each field name to a column index on the way. Each literal is prepared at that point,
 * including whether it reads as a number, so that testing a cell needs no further parsing of the
 * filter. matches requires every term to hold, so criteria from an empty text accept every row.
 */
#include "db/FilterCriteria.h"

#include "db/DbError.h"

#include <QDate>

namespace zcps::db {
namespace {

bool isNumericType(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    // Booleans count as numbers, so a true cell equals the literal 1.
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

int compareNumbers(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

QChar folded(QChar c)
{
    // Folds one character to one character, which lets likeMatch compare position by position.
    return c.toCaseFolded();
}

// % and * stand for any run of characters; letter case does not matter.
bool likeMatch(const QString& s, const QString& pattern)
{
    // star is the pattern index of the latest wildcard, or -1, and mark is where the text after
    // its run begins. On a mismatch the run grows by one character and matching resumes behind the
    // wildcard. For "abcbd" against "a*bd", the b at index 1 matches but c does not match d; the
    // run then grows until the b at index 3 fits. Going back to the latest wildcard is enough,
    // because earlier ones already took the shortest run that worked.
    qsizetype si = 0, pi = 0, star = -1, mark = 0;
    const qsizetype sn = s.size(), pn = pattern.size();
    auto isWild = [](QChar c) { return c == QLatin1Char('%') || c == QLatin1Char('*'); };
    while (si < sn) {
        if (pi < pn && isWild(pattern.at(pi))) {
            star = pi++;
            mark = si;
        } else if (pi < pn && folded(pattern.at(pi)) == folded(s.at(si))) {
            ++pi;
            ++si;
        } else if (star >= 0) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    // Wildcards left at the end stand for an empty run; anything else left means no match.
    while (pi < pn && isWild(pattern.at(pi)))
        ++pi;
    return pi == pn;
}

// A cursor over the filter text. parse also moves m_pos directly, and the two strings are held by
// reference, so they must outlive the parser.
class Parser
{
public:
    Parser(const QString& text, const QString& purpose) : m_text(text), m_purpose(purpose) {}

    [[noreturn]] void fail(const QString& what) const
    {
        // The filter text is filled in last because it may itself contain something like %1, which
        // a later arg() would take for a placeholder. The position shown counts from 1.
        throw DbError(
            QStringLiteral("3001"),
            QStringLiteral("筛选条件“%3”第 %2 个字符处有误：%1").arg(what).arg(m_pos + 1).arg(m_text),
            m_purpose);
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool atEnd()
    {
        skipSpace();
        return m_pos >= m_text.size();
    }
    QChar peek(qsizetype ahead = 0) const
    {
        // Past the end this gives a null character, which equals no operator, quote or digit, so
        // callers can look ahead without checking the length.
        return m_pos + ahead < m_text.size() ? m_text.at(m_pos + ahead) : QChar();
    }
    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

    QString word()
    {
        skipSpace();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text.at(m_pos)))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    QString fieldName()
    {
        skipSpace();
        // Brackets allow names with spaces or punctuation, such as [Order No]; a bare name ends at
        // the first character that is not a letter, digit or underscore.
        if (peek() == QLatin1Char('[')) {
            const qsizetype end = m_text.indexOf(QLatin1Char(']'), m_pos + 1);
            if (end < 0)
                fail(QStringLiteral("方括号没有结束"));
            QString name = m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
            m_pos = end + 1;
            return name;
        }
        QString name = word();
        if (name.isEmpty())
            fail(QStringLiteral("缺少字段名"));
        return name;
    }

    bool keyword(const char* k)
    {
        skipSpace();
        const QLatin1String kw(k);
        if (m_text.mid(m_pos, kw.size()).compare(kw, Qt::CaseInsensitive) != 0)
            return false;
        // Only whole words count: "android" is not "and". On a failed match nothing but spaces has
        // been consumed, so the caller can try something else.
        if (isNameChar(peek(kw.size())))
            return false;
        m_pos += kw.size();
        return true;
    }

    qsizetype m_pos = 0;
    const QString& m_text;
    const QString& m_purpose;
};

} // namespace

FilterCriteria FilterCriteria::parse(const QString& text, const ColumnLookup& column, const QString& purpose)
{
    FilterCriteria criteria;
    Parser p(text, purpose);
    if (p.atEnd())
        return criteria;
    for (;;) {
        Term term;
        const QString name = p.fieldName();
        term.column = column(name);
        if (term.column < 0)
            throw DbError(QStringLiteral("3265"), QStringLiteral("记录集中没有名为 %1 的字段").arg(name),
                          purpose);

        p.skipSpace();
        const QChar c0 = p.peek(), c1 = p.peek(1);
        // The two-character operators must be tested before the single ones, or "<=" would be read
        // as "<" with a stray "=" where the value belongs.
        if (c0 == QLatin1Char('<') && c1 == QLatin1Char('>')) {
            term.op = Op::Ne;
            p.m_pos += 2;
        } else if (c0 == QLatin1Char('!') && c1 == QLatin1Char('=')) {
            term.op = Op::Ne;
            p.m_pos += 2;
        } else if (c0 == QLatin1Char('<') && c1 == QLatin1Char('=')) {
            term.op = Op::Le;
            p.m_pos += 2;
        } else if (c0 == QLatin1Char('>') && c1 == QLatin1Char('=')) {
            term.op = Op::Ge;
            p.m_pos += 2;
        } else if (c0 == QLatin1Char('=')) {
            term.op = Op::Eq;
            ++p.m_pos;
        } else if (c0 == QLatin1Char('<')) {
            term.op = Op::Lt;
            ++p.m_pos;
        } else if (c0 == QLatin1Char('>')) {
            term.op = Op::Gt;
            ++p.m_pos;
        } else if (p.keyword("like")) {
            term.op = Op::Like;
        } else {
            p.fail(QStringLiteral("缺少比较运算符"));
        }

        p.skipSpace();
        const QChar v = p.peek();
        if (v == QLatin1Char('\'')) {
            ++p.m_pos;
            QString value;
            for (;;) {
                if (p.m_pos >= text.size())
                    p.fail(QStringLiteral("引号没有结束"));
                const QChar ch = text.at(p.m_pos++);
                // A quote followed by another quote is one literal quote, so 'O''Brien' reads as
                // O'Brien; a quote followed by anything else ends the text.
                if (ch == QLatin1Char('\'')) {
                    if (p.peek() != QLatin1Char('\''))
                        break;
                    ++p.m_pos;
                }
                value += ch;
            }
            term.kind = Literal::Text;
            term.text = value;
        } else if (v == QLatin1Char('#')) {
            const qsizetype end = text.indexOf(QLatin1Char('#'), p.m_pos + 1);
            if (end < 0)
                p.fail(QStringLiteral("日期的 # 号没有结束"));
            const QString raw = text.mid(p.m_pos + 1, end - p.m_pos - 1).trimmed();
            const QDate d = QDate::fromString(raw, Qt::ISODate);
            if (!d.isValid())
                p.fail(QStringLiteral("日期不是 YYYY-MM-DD 格式"));
            p.m_pos = end + 1;
            // A date becomes ISO text and is compared as such; in that form, text order is
            // calendar order.
            term.kind = Literal::Text;
            term.text = d.toString(Qt::ISODate);
        } else if (v.isDigit() || v == QLatin1Char('-') || v == QLatin1Char('+') || v == QLatin1Char('.')) {
            const qsizetype start = p.m_pos++;
            while (p.m_pos < text.size() &&
                   (text.at(p.m_pos).isDigit() || text.at(p.m_pos) == QLatin1Char('.') ||
                    text.at(p.m_pos) == QLatin1Char('e') || text.at(p.m_pos) == QLatin1Char('E')))
                ++p.m_pos;
            bool ok = false;
            // The spelling is kept beside the number because like, and cells that do not read as
            // numbers, compare with the text.
            term.text = text.mid(start, p.m_pos - start);
            term.number = term.text.toDouble(&ok);
            if (!ok)
                p.fail(QStringLiteral("数字格式不对"));
            term.kind = Literal::Number;
        } else if (p.keyword("null")) {
            term.kind = Literal::Null;
            if (term.op != Op::Eq && term.op != Op::Ne)
                p.fail(QStringLiteral("null 只能用 = 或 <> 比较"));
        } else {
            p.fail(QStringLiteral("缺少比较的值（文字要放在单引号中）"));
        }
        // Lets a quoted number work on a numeric column: '10' compares with a numeric cell as 10.
        if (term.kind == Literal::Text)
            term.number = term.text.trimmed().toDouble(&term.textIsNumber);
        if (term.kind == Literal::Number)
            term.textIsNumber = true;
        criteria.m_terms.push_back(std::move(term));

        if (p.atEnd())
            break;
        // After "and" the loop expects another field, so a text ending in "and" fails for its
        // missing name.
        if (!p.keyword("and"))
            p.fail(QStringLiteral("多个比较之间只能用 and 连接"));
    }
    return criteria;
}

bool FilterCriteria::Term::test(const QVariant& cell) const
{
    if (kind == Literal::Null) {
        const bool null = cell.isNull();
        return op == Op::Eq ? null : !null;
    }
    // As in SQL, a null cell satisfies no comparison with a value, not even <>.
    if (cell.isNull())
        return false;
    if (op == Op::Like)
        return likeMatch(cell.toString(), text);

    int c = 0;
    if (isNumericType(cell) && textIsNumber) {
        c = compareNumbers(cell.toDouble(), number);
    } else {
        const QString s = cell.toString();
        bool cellIsNumber = false;
        double n = 0;
        // Only a bare number makes a text cell count as a number: a cell "007" equals 7 but not
        // '7', which is compared as text. A cell that does not read as a number is compared with
        // the literal's spelling.
        if (kind == Literal::Number)
            n = s.trimmed().toDouble(&cellIsNumber);
        c = cellIsNumber ? compareNumbers(n, number) : QString::compare(s, text, Qt::CaseInsensitive);
    }
    switch (op) {
    case Op::Eq:
        return c == 0;
    case Op::Ne:
        return c != 0;
    case Op::Lt:
        return c < 0;
    case Op::Gt:
        return c > 0;
    case Op::Le:
        return c <= 0;
    case Op::Ge:
        return c >= 0;
    case Op::Like:
        break;
    }
    return false;
}

bool FilterCriteria::matches(const QVariant* row) const
{
    for (const Term& term : m_terms) {
        // The index comes from the lookup given to parse, so the row must have the same column
        // layout; it is not checked against the row's length.
        if (!term.test(row[term.column]))
            return false;
    }
    return true;
}

} // namespace zcps::db
