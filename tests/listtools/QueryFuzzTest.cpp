// Random expressions against a small reference parser, and random schemes run on a fixture
// against a reference evaluation in C++. Fixed seeds; bounded to a few seconds.
#include "listtools/FieldCatalogLoader.h"
#include "listtools/query/QueryLanguage.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <QRegularExpression>
#include <QSqlQuery>
#include <random>
#include <set>

using namespace zcps;
using namespace zcps::listtools;

namespace {

// ---- The expression grammar, written out plainly ----------------------------------------------
//   expr := term ('+' term)*   term := factor ('*' factor)*   factor := '!'? primary
//   primary := number | '(' expr ')'      number: 1 .. rows, no leading zero
class ReferenceParser
{
public:
    ReferenceParser(const QString& text, int rows) : m_s(text), m_rows(rows) {}
    // The final position test rejects leftovers: in "1)" the parse succeeds on "1" and stops
    // before the bracket. The position is not reset, so an object serves for one call.
    bool accepts() { return m_rows >= 1 && !m_s.isEmpty() && expr() && m_i == m_s.size(); }

private:
    // Past the end this gives a null character, which is neither an operator nor a digit, so the
    // callers need no bounds check of their own.
    [[nodiscard]] QChar peek() const { return m_i < m_s.size() ? m_s.at(m_i) : QChar(); }
    bool expr()
    {
        if (!term())
            return false;
        while (peek() == QLatin1Char('+')) {
            ++m_i;
            if (!term())
                return false;
        }
        return true;
    }
    // Sitting below expr, this makes "*" bind tighter than "+": "1+2*3" reads as 1 plus the term
    // "2*3".
    bool term()
    {
        if (!factor())
            return false;
        while (peek() == QLatin1Char('*')) {
            ++m_i;
            if (!factor())
                return false;
        }
        return true;
    }
    bool factor()
    {
        // One "!" at most is taken. In "!!1" the second one is neither a bracket nor a digit, so
        // the number comes out empty and is rejected.
        if (peek() == QLatin1Char('!'))
            ++m_i;
        if (peek() == QLatin1Char('(')) {
            ++m_i;
            if (!expr() || peek() != QLatin1Char(')'))
                return false;
            ++m_i;
            return true;
        }
        qsizetype start = m_i;
        while (peek().isDigit())
            ++m_i;
        // Six digits at most keep toInt within range. Zero falls under the leading-zero test, and
        // the upper bound is the row count: with 14 rows "14" passes and "15" does not.
        const QString number = m_s.mid(start, m_i - start);
        if (number.isEmpty() || number.startsWith(QLatin1Char('0')) || number.size() > 6)
            return false;
        return number.toInt() <= m_rows;
    }

    QString m_s;
    int m_rows;
    qsizetype m_i = 0;
};

// Builds text that the grammar accepts, by random recursion. Out of ten draws four give a number,
// two a sum, two a product, one a bracket and one a negation.
QString randomValidExpression(std::mt19937& rng, int rows, int depth)
{
    std::uniform_int_distribution<int> pick(0, 9);
    // From depth 4 on only numbers are produced, which bounds the recursion. Operands are joined
    // without brackets, so a product of "1+2" and "3" becomes "1+2*3" and is grouped by
    // precedence, not by how it was built.
    const int choice = depth > 3 ? 0 : pick(rng);
    QString e;
    if (choice < 4)
        e = QString::number(std::uniform_int_distribution<int>(1, rows)(rng));
    else if (choice < 6)
        e = randomValidExpression(rng, rows, depth + 1) + QLatin1Char('+') +
            randomValidExpression(rng, rows, depth + 1);
    else if (choice < 8)
        e = randomValidExpression(rng, rows, depth + 1) + QLatin1Char('*') +
            randomValidExpression(rng, rows, depth + 1);
    else if (choice < 9)
        e = QLatin1Char('(') + randomValidExpression(rng, rows, depth + 1) + QLatin1Char(')');
    else
        e = QLatin1Char('!') + randomValidExpression(rng, rows, depth + 1);
    // "!" directly before "!" is not allowed by the pair table; the grammar has it once per factor.
    e.replace(QStringLiteral("!!"), QStringLiteral("!"));
    // An inner call returns at most one leading "!", so a single replacement pass is enough. It
    // changes the meaning, "!!1" becoming "!1", which does not matter because callers evaluate the
    // final text.
    return e;
}

} // namespace

TEST(QueryFuzz, expression_check_agrees_with_the_reference_grammar)
{
    std::mt19937 rng(20261214);
    // The blank is there twice, so it is drawn twice as often as each other character.
    const QString alphabet = QStringLiteral("0123456789!*+()  ");
    int accepted = 0;
    for (int i = 0; i < 30000; ++i) {
        const int rows = std::uniform_int_distribution<int>(1, 14)(rng);
        QString e;
        // Even rounds start from a valid expression and every second one of these is mutated; odd
        // rounds are plain noise of 1 to 9 characters.
        if (i % 2 == 0) {
            e = randomValidExpression(rng, rows, 0);
            // Mutate some: drop, insert or change one character.
            if (i % 4 == 0 && !e.isEmpty()) {
                const int at = std::uniform_int_distribution<int>(0, int(e.size()) - 1)(rng);
                const QChar c =
                    alphabet.at(std::uniform_int_distribution<int>(0, int(alphabet.size()) - 1)(rng));
                // Rounds that get here are multiples of 4, and as 4 and 3 share no factor, the
                // three changes take turns: round 0 drops, round 4 inserts, round 8 replaces.
                switch (i % 3) {
                case 0:
                    e.remove(at, 1);
                    break;
                case 1:
                    e.insert(at, c);
                    break;
                default:
                    e[at] = c;
                    break;
                }
            }
        } else {
            const int length = std::uniform_int_distribution<int>(1, 9)(rng);
            for (int k = 0; k < length; ++k)
                e += alphabet.at(std::uniform_int_distribution<int>(0, int(alphabet.size()) - 1)(rng));
        }
        // The checker works on a copy, so e stays as generated for the reference and for the
        // failure message. An empty result from the checker means the expression is accepted.
        QString checked = e;
        const bool ours = !CheckLogicExpression(checked, rows).has_value();
        // The grammar knows no blanks, so they are removed first, even inside a number: with 12
        // rows or more, "1 2" counts as 12 and the checker has to agree.
        QString blankFree = e;
        blankFree.remove(QLatin1Char(' '));
        const bool reference = ReferenceParser(blankFree, rows).accepts();
        ASSERT_EQ(ours, reference) << "expression \"" << e.toStdString() << "\" with " << rows << " rows";
        accepted += ours;
    }
    // Guards against a run in which both sides reject nearly everything. The unmutated valid
    // expressions alone are 30000 / 4 = 7500.
    EXPECT_GT(accepted, 5000);
}

// ---- Schemes on a fixture ------------------------------------------------------------------------
namespace {

using Row = std::map<QString, QVariant>; // field -> value; "A0100" the person

// One column that a random condition may use. A codeSet marks a column whose conditions carry a
// code in FieldValue; without one the value goes in ViewValue.
struct FuzzField
{
    const char* table;
    const char* field;
    const char* type;
    const char* codeSet;
};
const FuzzField kFields[] = {
    {"A001A001", "A0101", "VARCHAR", ""},  {"A001A001", "A0107", "VARCHAR", "AX"},
    {"A001A001", "A0111", "DATETIME", ""}, {"A001A001", "A0141", "DATETIME6", ""},
    {"A001A001", "C0118", "INT", ""},      {"A004A001", "C0403", "VARCHAR", ""},
    {"A004A001", "C0404", "INT", ""},      {"A004A001", "C0401", "DATETIME6", ""},
    {"A012A001", "C1205", "FLOAT", ""},    {"A025A001", "A2520", "VARCHAR", "CC"},
};

// Texts that put strain on binding and matching: quotes, the LIKE wildcards "%" and "_", the
// escape character "!", a pair differing only in case, and a text that looks like statements.
const QStringList kTexts{QStringLiteral("张三"),      QStringLiteral("O'Neil"),
                         QStringLiteral("50%"),       QStringLiteral("a_b"),
                         QStringLiteral("ab"),        QStringLiteral("AB"),
                         QStringLiteral("x!y"),       QStringLiteral(""),
                         QStringLiteral("语文 高中"), QStringLiteral("'; DROP TABLE A001A001; --")};

// Writes random persons to the database and keeps the same rows in memory, then works out from
// memory which persons a scheme should select. The generator is held by reference and shared with
// the test, so it must outlive the fixture, and an added or removed draw shifts all random data
// after it.
class Fixture
{
public:
    explicit Fixture(std::mt19937& rng) : m_rng(rng) {}

    QVariant maybeNull(const QVariant& v) { return chance(6) ? QVariant() : v; }
    bool chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(m_rng) == 1; }
    // The list must not be empty. The result refers into it, so with a temporary list it has to be
    // copied within the same expression, as the callers do.
    template <typename T> const T& any(const QList<T>& list)
    {
        return list.at(std::uniform_int_distribution<int>(0, int(list.size()) - 1)(m_rng));
    }
    QString date()
    {
        // The span runs from 1970-01-01 to 2002-11-09, 12000 days later.
        return QDate(1970, 1, 1)
            .addDays(std::uniform_int_distribution<int>(0, 12000)(m_rng))
            .toString(Qt::ISODate);
    }
    // The first eight characters are year and month with both dashes, so "1998-08-17" becomes
    // "1998-08-01".
    QString month() { return date().left(8) + QStringLiteral("01"); }

    void make(db::Connection& c, int persons)
    {
        // Each person gets exactly one row in A001A001, which expected() relies on, and none to
        // two rows in the other tables. Persons with no row there test that a join drops them;
        // persons with two test that either row can satisfy the scheme.
        for (int p = 0; p < persons; ++p) {
            const QString id = QStringLiteral("P%1").arg(p, 3, 10, QLatin1Char('0'));
            m_persons.append(id);
            add(c, QStringLiteral("A001A001"),
                Row{{QStringLiteral("A0100"), id},
                    {QStringLiteral("A0101"), maybeNull(any(kTexts))},
                    {QStringLiteral("A0107"),
                     maybeNull(any(QList<QVariant>{QStringLiteral("1"), QStringLiteral("2")}))},
                    {QStringLiteral("A0111"), maybeNull(date())},
                    {QStringLiteral("A0141"), maybeNull(month())},
                    {QStringLiteral("C0118"), maybeNull(std::uniform_int_distribution<int>(-3, 30)(m_rng))}});
            for (int k = std::uniform_int_distribution<int>(0, 2)(m_rng); k > 0; --k)
                add(c, QStringLiteral("A004A001"),
                    Row{{QStringLiteral("A0100"), id},
                        {QStringLiteral("C0403"), maybeNull(any(kTexts))},
                        {QStringLiteral("C0404"),
                         maybeNull(std::uniform_int_distribution<int>(0, 60)(m_rng))},
                        {QStringLiteral("C0401"), maybeNull(month())}});
            for (int k = std::uniform_int_distribution<int>(0, 1)(m_rng); k > 0; --k)
                add(c, QStringLiteral("A012A001"),
                    Row{{QStringLiteral("A0100"), id},
                        {QStringLiteral("C1205"),
                         maybeNull(any(QList<QVariant>{3.5, 12.25, -1.0, 0.0, 80.0}))}});
            for (int k = std::uniform_int_distribution<int>(0, 2)(m_rng); k > 0; --k)
                add(c, QStringLiteral("A025A001"),
                    Row{{QStringLiteral("A0100"), id},
                        {QStringLiteral("A2520"),
                         maybeNull(any(QList<QVariant>{QStringLiteral("01"), QStringLiteral("02")}))}});
        }
    }

    void add(db::Connection& c, const QString& table, const Row& row)
    {
        // Names and values are gathered in one pass over the map, so they stay in step. The table
        // and column names go into the text, the values are bound.
        QStringList names;
        QVariantList values;
        for (const auto& [name, value] : row) {
            names.append(name);
            values.append(value);
        }
        QStringList marks(names.size(), QStringLiteral("?"));
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  values);
        // The copy keeps the values as generated, so the reference does not depend on how the
        // database hands them back.
        m_rows[table].append(row);
    }

    // A row with a random field, operator and value (not every one compiles).
    ConditionRow randomRow(bool orderText)
    {
        const FuzzField& f = kFields[std::uniform_int_distribution<int>(0, std::size(kFields) - 1)(m_rng)];
        ConditionRow r;
        r.TableName = QString::fromLatin1(f.table);
        r.FieldName = QString::fromLatin1(f.field);
        r.FieldType = QString::fromLatin1(f.type);
        r.FieldCode = QString::fromLatin1(f.codeSet);
        const bool text = r.FieldType == QLatin1String("VARCHAR");
        QStringList ops{QStringLiteral("="),      QStringLiteral("<>"),    QStringLiteral(">"),
                        QStringLiteral("<"),      QStringLiteral(">="),    QStringLiteral("<="),
                        QStringLiteral("LLike"),  QStringLiteral("RLike"), QStringLiteral("Like"),
                        QStringLiteral("Is Null")};
        // Order comparisons on text are left out unless asked for, because the reference orders by
        // character code and a database collation may order differently.
        if (text && !orderText)
            ops = QStringList{QStringLiteral("="),     QStringLiteral("<>"),   QStringLiteral("LLike"),
                              QStringLiteral("RLike"), QStringLiteral("Like"), QStringLiteral("Is Null")};
        r.Operation = any(ops);
        QString value;
        if (text) {
            // One time in three a prefix of up to three characters is used, such as "O'N" from
            // "O'Neil", so that pattern operators find matches. The extra values are bare
            // wildcards, a quote and codes that the coded columns contain.
            value =
                chance(3)
                    ? any(kTexts).left(std::uniform_int_distribution<int>(0, 3)(m_rng))
                    : any(kTexts + QStringList{QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("'"),
                                               QStringLiteral("01"), QStringLiteral("1")});
        } else if (r.FieldType == QLatin1String("INT")) {
            // Signs, a number beyond 32 bits and a fraction are mixed with ordinary values to
            // reach the edges of the integer check.
            value = any(QStringList{QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("-1"),
                                    QStringLiteral("+12"), QStringLiteral("30"),
                                    QStringLiteral("99999999999"), QStringLiteral("3.5"),
                                    QString::number(std::uniform_int_distribution<int>(0, 60)(m_rng))});
        } else if (r.FieldType == QLatin1String("FLOAT")) {
            value = any(QStringList{QStringLiteral("3.5"), QStringLiteral("12.25"), QStringLiteral("0"),
                                    QStringLiteral("-1"), QStringLiteral("1e3"),
                                    QStringLiteral("123456789012345678901234567890")});
        } else if (r.FieldType == QLatin1String("DATETIME")) {
            // One in four is either a dotted date without leading zeros or a day that does not
            // exist; the rest lie in the range of the stored dates.
            value = chance(4) ? any(QStringList{QStringLiteral("1990.1.5"), QStringLiteral("2001-02-30")})
                              : date();
        } else {
            value = chance(4) ? any(QStringList{QStringLiteral("1998.08"), QStringLiteral("1998-8")})
                              : date().left(7);
        }
        if (r.FieldCode.isEmpty()) {
            r.ViewValue = value;
        } else {
            // The shown text is a fixed one that no generated column holds, so a query comparing
            // it in place of the code would select the wrong persons.
            r.ViewValue = QStringLiteral("某项");
            r.FieldValue = value;
        }
        return r;
    }

    // Three-valued logic: 0 false, 1 true, 2 unknown.
    static int evalRow(const ConditionRow& r, const QVariant& column)
    {
        // Asked before the general Null test, as this operator is the only one that gives a
        // definite answer on Null.
        if (r.Operation == QLatin1String("Is Null"))
            return column.isNull() ? 1 : 0;
        // Even "<>" is unknown on Null, so such a row is selected neither by the condition nor by
        // its negation.
        if (column.isNull())
            return 2;
        const QString& v = r.value();
        int cmp = 0;
        if (r.FieldType == QLatin1String("VARCHAR")) {
            // Both sides are folded, so "AB" equals "ab" and also matches it in the pattern
            // operators. The value is taken literally: "%" and "_" match only themselves.
            const QString a = foldAscii(column.toString());
            const QString b = foldAscii(v);
            if (r.Operation == QLatin1String("LLike"))
                return a.startsWith(b);
            if (r.Operation == QLatin1String("RLike"))
                return a.endsWith(b);
            if (r.Operation == QLatin1String("Like"))
                return a.contains(b);
            cmp = QString::compare(a, b);
        } else if (r.FieldType == QLatin1String("INT")) {
            const qint64 a = column.toLongLong(), b = v.trimmed().toLongLong();
            // Gives -1, 0 or 1, the last two from the truth value of a > b.
            cmp = a < b ? -1 : a > b;
        } else if (r.FieldType == QLatin1String("FLOAT")) {
            const double a = column.toDouble(), b = v.trimmed().toDouble();
            cmp = a < b ? -1 : a > b;
        } else {
            // ISO dates sort as text in date order, so both sides are brought to that form and
            // compared as strings.
            const QString a = column.metaType().id() == QMetaType::QDate
                                  ? column.toDate().toString(Qt::ISODate)
                                  : column.toString().left(10);
            // Dots become dashes and a month gets day 01, as month() stores it. Going through
            // QDate adds the missing zeros: "1990.1.5" ends as "1990-01-05" and "1998-8" as
            // "1998-08-01".
            QString b = v;
            b.replace(QLatin1Char('.'), QLatin1Char('-'));
            const QStringList parts =
                (r.FieldType == QLatin1String("DATETIME6") ? b + QStringLiteral("-01") : b)
                    .split(QLatin1Char('-'));
            b = QDate(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt()).toString(Qt::ISODate);
            cmp = QString::compare(a, b);
        }
        const QString& op = r.Operation;
        if (op == QLatin1String("="))
            return cmp == 0;
        if (op == QLatin1String("<>"))
            return cmp != 0;
        if (op == QLatin1String(">"))
            return cmp > 0;
        if (op == QLatin1String("<"))
            return cmp < 0;
        if (op == QLatin1String(">="))
            return cmp >= 0;
        // Whatever operator is left ends here. The test evaluates only schemes that compileScheme
        // has accepted.
        return cmp <= 0;
    }

    // Only A to Z change, by the distance of 32 between the cases; all other characters stay, so
    // the result does not depend on a locale.
    static QString foldAscii(QString s)
    {
        for (QChar& c : s) {
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + 32);
        }
        return s;
    }

    // The persons the scheme selects, by inner joins and three-valued logic.
    std::set<QString> expected(const QList<ConditionRow>& rows, const QString& expression)
    {
        // Each further table is listed once however many conditions use it, so all conditions on a
        // table look at the same joined row. A001A001 is left out because it is always present.
        QStringList tables;
        for (const ConditionRow& r : rows) {
            if (r.TableName != QLatin1String("A001A001") && !tables.contains(r.TableName))
                tables.append(r.TableName);
        }
        std::set<QString> ids;
        for (const QString& person : m_persons) {
            std::map<QString, QList<Row>> mine;
            for (const QString& t : tables + QStringList{QStringLiteral("A001A001")}) {
                for (const Row& row : m_rows[t]) {
                    if (row.at(QStringLiteral("A0100")).toString() == person)
                        mine[t].append(row);
                }
            }
            // The chosen row of each table is a pointer into mine, so mine must keep its rows
            // unchanged while the combinations are tried.
            std::map<QString, const Row*> chosen;
            chosen[QStringLiteral("A001A001")] = &mine[QStringLiteral("A001A001")].first();
            if (anyCombination(tables, 0, mine, chosen, rows, expression))
                ids.insert(person);
        }
        return ids;
    }

    bool anyCombination(const QStringList& tables, int at, std::map<QString, QList<Row>>& mine,
                        std::map<QString, const Row*>& chosen, const QList<ConditionRow>& rows,
                        const QString& e)
    {
        // With a row chosen for each table the expression is evaluated from its start. Only 1
        // selects; unknown counts as not selected, as in a WHERE clause.
        if (at == tables.size()) {
            qsizetype i = 0;
            return evalExpr(e, i, rows, chosen) == 1;
        }
        // Tries each row of this table with each row of the later ones and stops at the first
        // success. A person without a row here gets no round at all and is dropped, even if the
        // condition is negated or asks for Null.
        for (const Row& row : mine[tables.at(at)]) {
            chosen[tables.at(at)] = &row;
            if (anyCombination(tables, at + 1, mine, chosen, rows, e))
                return true;
        }
        return false;
    }

    // Expects a valid expression without blanks and moves i past what it has read. The three
    // evaluators mirror the grammar above, so precedence is the same.
    static int evalExpr(const QString& e, qsizetype& i, const QList<ConditionRow>& rows,
                        std::map<QString, const Row*>& chosen)
    {
        int value = evalTerm(e, i, rows, chosen);
        while (i < e.size() && e.at(i) == QLatin1Char('+')) {
            ++i;
            // The right side is evaluated even when the left has decided the result, because i has
            // to move past it. True wins over unknown, and unknown over false: 1+2 gives 1, 0+2
            // gives 2, in the codes of evalRow.
            const int right = evalTerm(e, i, rows, chosen);
            value = (value == 1 || right == 1) ? 1 : (value == 2 || right == 2) ? 2 : 0;
        }
        return value;
    }
    static int evalTerm(const QString& e, qsizetype& i, const QList<ConditionRow>& rows,
                        std::map<QString, const Row*>& chosen)
    {
        int value = evalFactor(e, i, rows, chosen);
        while (i < e.size() && e.at(i) == QLatin1Char('*')) {
            ++i;
            const int right = evalFactor(e, i, rows, chosen);
            // The mirror of the sum: false wins over unknown, and unknown over true.
            value = (value == 0 || right == 0) ? 0 : (value == 2 || right == 2) ? 2 : 1;
        }
        return value;
    }
    static int evalFactor(const QString& e, qsizetype& i, const QList<ConditionRow>& rows,
                          std::map<QString, const Row*>& chosen)
    {
        if (e.at(i) == QLatin1Char('!')) {
            ++i;
            // Applies to the next factor only, so "!1+2" negates condition 1 alone. Unknown stays
            // unknown under negation.
            const int v = evalFactor(e, i, rows, chosen);
            return v == 2 ? 2 : 1 - v;
        }
        if (e.at(i) == QLatin1Char('(')) {
            ++i;
            const int v = evalExpr(e, i, rows, chosen);
            // Steps over the closing bracket, at which evalExpr stopped.
            ++i;
            return v;
        }
        qsizetype start = i;
        while (i < e.size() && e.at(i).isDigit())
            ++i;
        // Conditions are numbered from 1 in the expression and from 0 in the list, so "2" reads
        // rows.at(1).
        const ConditionRow& r = rows.at(e.mid(start, i - start).toInt() - 1);
        const Row& row = *chosen.at(r.TableName);
        const auto it = row.find(r.FieldName);
        return evalRow(r, it == row.end() ? QVariant() : it->second);
    }

private:
    std::mt19937& m_rng;
    QStringList m_persons;
    std::map<QString, QList<Row>> m_rows;
};

// Nothing but names, operators, placeholders and the LIKE escape: no value text in the statement.
bool onlyPlaceholders(QString sql)
{
    // The escape clause goes first, as its quotes and "!" would fail the last pattern. Names and
    // keywords go next, digits inside them included. A number or quoted text written into the
    // statement would leave digits or quotes behind and be caught.
    sql.remove(QStringLiteral("ESCAPE '!'"));
    static const QRegularExpression names(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    sql.remove(names);
    static const QRegularExpression rest(QStringLiteral("^[ .=<>?()]*$"));
    return rest.match(sql).hasMatch();
}

// Adds nothing to its base; it gives the database run a suite of its own to be instantiated for
// the engines.
class QueryFuzzOnDatabase : public test::EngineTest
{
};

} // namespace

TEST_P(QueryFuzzOnDatabase, random_schemes_select_what_the_reference_selects)
{
    auto database = test::TestDatabase::withSchema(engine());
    db::Connection& c = database->connection();
    const bool sqlite = engine() == db::Engine::Sqlite;
    // Each engine has its own seed, and the other engine gets a smaller load than SQLite: 25
    // persons and 120 schemes against 40 and 500.
    std::mt19937 rng(sqlite ? 4242 : 777);
    Fixture fixture(rng);
    fixture.make(c, sqlite ? 40 : 25);
    const FieldCatalog catalog = loadFieldCatalog(c, QStringLiteral("A001"));

    const int runs = sqlite ? 500 : 120;
    int ran = 0;
    int found = 0;
    for (int run = 0; run < runs; ++run) {
        const int count = std::uniform_int_distribution<int>(1, 4)(rng);
        QList<ConditionRow> rows;
        // Passing sqlite allows order comparisons on text for that engine only.
        for (int k = 0; k < count; ++k)
            rows.append(fixture.randomRow(sqlite));
        const QString expression = randomValidExpression(rng, count, 1);
        const CompiledScheme compiled = compileScheme(rows, expression, catalog);
        // Random rows may well be refused. That is no failure as long as the refusal has the
        // expected title, and such a scheme is not run.
        if (!compiled.ok()) {
            EXPECT_EQ(compiled.failure->title, QStringLiteral("条件错误"))
                << compiled.failure->message.toStdString();
            continue;
        }
        const db::BoundQuery& q = compiled.composed.query;
        SCOPED_TRACE(q.sql.toStdString());
        // A mismatch would bind values to the wrong places or leave some unbound, so the test
        // stops before the statement is executed.
        ASSERT_EQ(q.sql.count(QLatin1Char('?')), q.values.size());
        ASSERT_TRUE(onlyPlaceholders(q.sql));
        // A set, so neither the order of the result nor a repeated person affects the comparison.
        std::set<QString> ids;
        for (const QVariantList& row : test::allRows(c, q.sql, q.values))
            ids.insert(row.at(0).toString());
        ASSERT_EQ(ids, fixture.expected(rows, compiled.LogicExpression))
            << "expression " << expression.toStdString();
        ++ran;
        found += !ids.empty();
    }
    // Keeps the comparison from passing on too little: on SQLite more than 166 of the 500 schemes
    // have to run, and more than a tenth of those have to find somebody.
    EXPECT_GT(ran, runs / 3);
    EXPECT_GT(found, ran / 10);
}

ZCPS_ON_BOTH_ENGINES(QueryFuzzOnDatabase);
