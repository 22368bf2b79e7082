/*
 * Pins down how condition rows and a logic expression over their row numbers, such as 1*2, turn
 * into a query. CheckLogicExpression strips blanks from the expression and refuses bad ones,
 * BuildRowConditions turns rows into condition text plus bound values, and compileScheme yields
 * both together with the composed query. Each result comes in two forms: a readable text with the
 * values written in, and a statement with question marks whose values travel separately. The tests
 * work in memory on one small field catalog. Refusals are compared down to message and title, so a
 * changed wording fails here.
 */
#include "listtools/query/QueryLanguage.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace zcps::listtools;

namespace {

// addField takes no set, so a field belongs to the set added last and the order of these calls
// matters. Moving A0101 below the addSet for A004 would turn the "not a field of that set" refusal
// further down into a pass.
FieldCatalog sampleCatalog()
{
    FieldCatalog catalog(QStringLiteral("A001"));
    catalog.addSet(QStringLiteral("A001"), QStringLiteral("基本情况信息"));
    catalog.addField(QStringLiteral("A0101"), QStringLiteral("姓名"), QStringLiteral("VARCHAR"), {});
    // The fourth argument names a code set; a row on such a field carries a code beside the text
    // it shows.
    catalog.addField(QStringLiteral("A0107"), QStringLiteral("性别"), QStringLiteral("VARCHAR"),
                     QStringLiteral("AX"));
    catalog.addField(QStringLiteral("A0111"), QStringLiteral("出生日期"), QStringLiteral("DATETIME"), {});
    catalog.addField(QStringLiteral("A0141"), QStringLiteral("参加工作时间"), QStringLiteral("DATETIME6"),
                     {});
    catalog.addField(QStringLiteral("C0118"), QStringLiteral("教龄"), QStringLiteral("INT"), {});
    catalog.addField(QStringLiteral("C1205"), QStringLiteral("成绩"), QStringLiteral("FLOAT"), {});
    catalog.addField(QStringLiteral("C0301"), QStringLiteral("表现"), QStringLiteral("TEXT"), {});
    // BLOB is a type that no condition can be formed for; the field is in the catalog so that a
    // row on it gets past the catalog check and is refused for its type.
    catalog.addField(QStringLiteral("X0001"), QStringLiteral("旧"), QStringLiteral("BLOB"), {});
    catalog.addSet(QStringLiteral("A004"), QStringLiteral("教学情况"));
    catalog.addField(QStringLiteral("C0401"), QStringLiteral("学时"), QStringLiteral("INT"), {});
    catalog.addField(QStringLiteral("C0403"), QStringLiteral("课程"), QStringLiteral("VARCHAR"), {});
    catalog.addSet(QStringLiteral("A025"), QStringLiteral("年度考核"));
    catalog.addField(QStringLiteral("A2520"), QStringLiteral("考核结果"), QStringLiteral("VARCHAR"),
                     QStringLiteral("CC"));
    return catalog;
}

// shown is the text in the value column and code the stored code behind it. With both given, the
// code is what gets compared: 男 with code 1 compiles to = '1'. The defaults leave the code cells
// empty, and then the shown text is the value.
ConditionRow row(const char* table, const char* field, const char* type, const char* op, const QString& shown,
                 const char* code = "", const char* codeSet = "")
{
    ConditionRow r;
    r.TableName = QString::fromUtf8(table);
    r.FieldName = QString::fromUtf8(field);
    r.FieldType = QString::fromUtf8(type);
    r.Operation = QString::fromUtf8(op);
    r.ViewValue = shown;
    r.FieldValue = QString::fromUtf8(code);
    r.FieldCode = QString::fromUtf8(codeSet);
    return r;
}

} // namespace

TEST(CheckLogicExpression, refuses_with_the_message_and_position_of_the_first_fault)
{
    struct Case
    {
        const char* expression;
        // Number of condition rows; a reference in the expression must lie between 1 and this.
        int rows;
        const char* message; // empty: passes
        // What the expression must hold after the call, which rewrites its argument; empty skips
        // that check. Three blanks stay three blanks, because that refusal comes before the
        // stripping.
        const char* blankFree;
    };
    // Positions count in two ways. A misplaced character is counted from 0: in 1(2) the
    // parenthesis is at 1, and 1+ fails at 2, just past its end. An unbalanced parenthesis is
    // counted from 1: in (1)+(2 the unclosed one is the fifth character. Blanks go before numbers
    // are read, so "1 2" means row 12, which passes with 12 rows and fails with 3. A number too
    // long for an integer is refused as a row number like 05, while a lone 0 is refused as a
    // character.
    const Case cases[] = {
        {"", 3, "没有有效的查询条件，或条件表达式为空！", ""},
        {"   ", 3, "没有有效的查询条件，或条件表达式为空！", "   "},
        {"1", 0, "没有有效的查询条件，或条件表达式为空！", "1"},
        {"1*0", 9, "【0】字符为无效字符！", "1*0"},
        {"1*10", 10, "", "1*10"},
        {"05", 10, "【05】为无效行数！", "05"},
        {"3", 2, "【3】为无效行数！", "3"},
        {"1 2", 12, "", "12"},
        {"1 2", 3, "【12】为无效行数！", "12"},
        {"99999999999999999999999", 3, "【99999999999999999999999】为无效行数！", ""},
        {"1-2", 2, "【-】字符为无效字符！", "1-2"},
        {"+1", 2, "在第0个字符处出现语法错误！", "+1"},
        {"1+", 2, "在第2个字符处出现语法错误！", "1+"},
        {"1(2)", 2, "在第1个字符处出现语法错误！", "1(2)"},
        {"!!1", 1, "在第1个字符处出现语法错误！", "!!1"},
        {"1*()", 1, "在第3个字符处出现语法错误！", "1*()"},
        {"(1)2", 2, "在第3个字符处出现语法错误！", "(1)2"},
        {"(1+2", 2, "在第1个字符处出现语法错误！", "(1+2"},
        {"((1)", 1, "在第1个字符处出现语法错误！", "((1)"},
        {"(1)+(2", 2, "在第5个字符处出现语法错误！", "(1)+(2"},
        {"1)", 1, "在第2个字符处出现语法错误！", "1)"},
        {"(1))*(2", 2, "在第4个字符处出现语法错误！", "(1))*(2"},
        {"( 1 + 2 ) * ! 3", 3, "", "(1+2)*!3"},
        {"!(1*2)+!3", 3, "", "!(1*2)+!3"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, since the call strips the blanks in place.
        QString expression = QString::fromUtf8(c.expression);
        const auto failure = CheckLogicExpression(expression, c.rows);
        SCOPED_TRACE(c.expression);
        if (*c.message) {
            // ASSERT leaves the test here, so the lines below never read an absent failure.
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->message, QString::fromUtf8(c.message));
            EXPECT_EQ(failure->title, QStringLiteral("表达式校验"));
            EXPECT_EQ(failure->icon, QueryFailure::Icon::Exclamation);
        } else {
            // The streamed message is evaluated only when the expectation fails, that is, when
            // there is a failure to read.
            EXPECT_FALSE(failure.has_value()) << failure->message.toStdString();
        }
        if (*c.blankFree) {
            EXPECT_EQ(expression, QString::fromUtf8(c.blankFree));
        }
    }
}

// Both limits are tried on either side: 300 references and 10 levels pass, 301 and 11 are refused
// with the actual count in the message. References are counted, not distinct rows, so two rows are
// enough for 301 of them.
TEST(CheckLogicExpression, refuses_conditions_too_long_or_too_deeply_nested_for_either_engine)
{
    // "1+2+1+2...": n row references.
    const auto terms = [](int n) {
        QStringList parts;
        // Alternates between 1 and 2, so that every reference is valid with two rows and only the
        // length can cause a refusal.
        for (int i = 0; i < n; ++i)
            parts << QString::number(i % 2 + 1);
        return parts.join(QLatin1Char('+'));
    };
    // "1+!(1+!(...2))": n parentheses inside each other.
    const auto nested = [](int n) -> QString {
        // For n = 2 this gives 1+!(1+!(2)).
        return QStringLiteral("1+!(").repeated(n) + QLatin1Char('2') + QStringLiteral(")").repeated(n);
    };
    const struct
    {
        QString expression;
        QString message; // empty: passes
    } cases[] = {
        {terms(300), {}},
        {terms(301), QStringLiteral("表达式过长：最多可以引用300个条件，现有301个，请简化表达式！")},
        {nested(10), {}},
        {nested(11), QStringLiteral("表达式中的括号嵌套过深：最多10层，现有11层，请简化表达式！")},
        {QStringLiteral("(").repeated(11) + QLatin1Char('1') + QStringLiteral(")").repeated(11),
         QStringLiteral("表达式中的括号嵌套过深：最多10层，现有11层，请简化表达式！")},
        {QStringLiteral("(1)+").repeated(30) + QLatin1Char('1'), {}}, // many groups, none inside another
    };
    for (const auto& c : cases) {
        // The cases are const and the check needs a string it may change.
        QString expression = c.expression;
        SCOPED_TRACE(expression.left(40).toStdString());
        const auto failure = CheckLogicExpression(expression, 2);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(failure.has_value()) << failure->message.toStdString();
        } else {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->message, c.message);
            EXPECT_EQ(failure->title, QStringLiteral("表达式校验"));
        }
    }
}

// Row 1 is a coded field, so its code 1 is compared and not the shown 男. The number is bound as
// the integer 10, not as text, and the values follow the order of the question marks.
TEST(ComposeQuerySql, gives_the_worked_example_exactly_and_binds_its_values)
{
    const QList<ConditionRow> rows{row("A001A001", "A0107", "VARCHAR", "=", QStringLiteral("男"), "1", "AX"),
                                   row("A004A001", "C0401", "INT", ">", QStringLiteral("10"))};
    const CompiledScheme compiled = compileScheme(rows, QStringLiteral("1*2"), sampleCatalog());
    ASSERT_TRUE(compiled.ok()) << compiled.failure->message.toStdString();
    EXPECT_EQ(compiled.rows.at(0).text, QStringLiteral("A001A001.A0107 = '1'"));
    EXPECT_EQ(compiled.rows.at(1).text, QStringLiteral("A004A001.C0401 > 10"));
    // The spacing counts: this text is stored with a scheme, and the store tests compare stored
    // text with newly composed text character by character.
    EXPECT_EQ(compiled.composed.ComposedSql,
              QStringLiteral(
                  "Select Distinct(A001A001.A0100) from ( A001A001 Inner Join A004A001 on "
                  "A001A001.A0100=A004A001.A0100)   Where  A001A001.A0107 = '1' And A004A001.C0401 > 10"));
    EXPECT_EQ(
        compiled.composed.query.sql,
        QStringLiteral("SELECT DISTINCT A001A001.A0100 FROM A001A001 INNER JOIN A004A001 ON "
                       "A001A001.A0100=A004A001.A0100 WHERE (A001A001.A0107 = ?) AND (A004A001.C0401 > ?)"));
    EXPECT_EQ(compiled.composed.query.values, (QVariantList{QStringLiteral("1"), 10}));
}

// The main table A001A001 is the starting point of every query and needs no join, even when it is
// the only one. Further tables are joined on A0100, one time each, however many rows use them.
TEST(ComposeQuerySql, joins_each_further_table_once_and_none_for_the_main_table)
{
    const FieldCatalog catalog = sampleCatalog();
    const QList<ConditionRow> mainOnly{row("A001A001", "A0101", "VARCHAR", "=", QStringLiteral("张三"))};
    const CompiledScheme plain = compileScheme(mainOnly, QStringLiteral("1"), catalog);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(
        plain.composed.ComposedSql,
        QStringLiteral("Select Distinct(A001A001.A0100) from  A001A001  Where  A001A001.A0101 = '张三'"));

    // Row 3 names the table of row 1 in lower case, which must not lead to a second join. The
    // readable text keeps the spelling of the row, whereas the bound statement takes the
    // upper-case names of the catalog.
    const QList<ConditionRow> rows{
        row("A004A001", "C0401", "INT", ">", QStringLiteral("1")),
        row("A025A001", "A2520", "VARCHAR", "=", QStringLiteral("优秀"), "01", "CC"),
        row("a004a001", "c0403", "VARCHAR", "Like", QStringLiteral("数学"))};
    const CompiledScheme nested = compileScheme(rows, QStringLiteral("!(1+3)*2"), catalog);
    ASSERT_TRUE(nested.ok()) << nested.failure->message.toStdString();
    EXPECT_EQ(nested.composed.ComposedSql,
              QStringLiteral(
                  "Select Distinct(A001A001.A0100) from (( A001A001 Inner Join A004A001 on "
                  "A001A001.A0100=A004A001.A0100)  Inner Join A025A001 on A001A001.A0100=A025A001.A0100)   "
                  "Where   Not  ( A004A001.C0401 > 1 Or a004a001.c0403 Like '%数学%'  )  And "
                  "A025A001.A2520 = '01'"));
    EXPECT_EQ(
        nested.composed.query.sql,
        QStringLiteral("SELECT DISTINCT A001A001.A0100 FROM A001A001 INNER JOIN A004A001 ON "
                       "A001A001.A0100=A004A001.A0100 INNER JOIN A025A001 ON A001A001.A0100=A025A001.A0100 "
                       "WHERE NOT ((A004A001.C0401 > ?) OR (A004A001.C0403 LIKE ? ESCAPE '!')) AND "
                       "(A025A001.A2520 = ?)"));
    // Values follow the expression, not the row numbers: !(1+3)*2 places row 3 ahead of row 2, so
    // the pattern comes before 01.
    EXPECT_EQ(nested.composed.query.values,
              (QVariantList{1, QStringLiteral("%数学%"), QStringLiteral("01")}));
}

// Every case is compiled alone, so refusals name row 1. LLike looks for a beginning and RLike for
// an ending. Operators are matched by exact case, and <> is refused for dates and integers though
// it works for text.
TEST(BuildRowConditions, forms_each_type_and_operator_or_refuses_the_row)
{
    struct Case
    {
        ConditionRow row;
        const char* text;    // after the field, or the refusal message for row 1
        // Bound patterns escape the wildcards with an exclamation mark, which the readable text
        // does not show: 5%_! under RLike is bound as %5!%!_!!. Dates are bound in full form, so
        // 1992.1.5 becomes 1992-01-05 and the month 1996-05 becomes its first day. An Is Null row
        // binds nothing, even if a value such as 7 was left in it. An INT must fit 32 bits, so
        // 3000000000 is refused.
        QVariantList values; // bound
    };
    const Case cases[] = {
        {row("A001A001", "A0101", "VARCHAR", "LLike", QStringLiteral("张")),
         " Like  '张%' ",
         {QStringLiteral("张%")}},
        {row("A001A001", "A0101", "VARCHAR", "RLike", QStringLiteral("5%_!")),
         " Like '%5%_!' ",
         {QStringLiteral("%5!%!_!!")}},
        {row("A001A001", "C0301", "TEXT", "Like", QStringLiteral("a_b")),
         " Like '%a_b%' ",
         {QStringLiteral("%a!_b%")}},
        {row("A001A001", "A0101", "VARCHAR", "Is Null", {}), " Is Null ", {}},
        {row("A001A001", "C0118", "INT", "Is Null", QStringLiteral("7")), " Is Null", {}},
        {row("A001A001", "A0101", "VARCHAR", "<>", QStringLiteral("O'Neil")),
         " <> 'O'Neil'",
         {QStringLiteral("O'Neil")}},
        {row("A001A001", "A0111", "DATETIME", "<>", QStringLiteral("1992-01-05")), "第1行存在语法错误！", {}},
        {row("A001A001", "A0141", "DATETIME6", "<>", QStringLiteral("1992-01")), "第1行存在语法错误！", {}},
        {row("A001A001", "C0118", "INT", "<>", QStringLiteral("3")), "第1行存在语法错误！", {}},
        {row("A001A001", "C1205", "FLOAT", "Like", QStringLiteral("3")), "第1行存在语法错误！", {}},
        {row("A001A001", "C0118", "INT", "=", QStringLiteral("3.5")), "第1行存在无效数据！", {}},
        {row("A001A001", "C0118", "INT", "=", QStringLiteral("3000000000")), "第1行存在无效数据！", {}},
        {row("A001A001", "C0118", "INT", ">=", QStringLiteral("-12")), " >= -12", {-12}},
        {row("A001A001", "C1205", "FLOAT", "=", QStringLiteral("3.5")), " = 3.5", {3.5}},
        {row("A001A001", "C1205", "FLOAT", "<", QStringLiteral("1e3")), "第1行存在无效数据！", {}},
        {row("A001A001", "A0141", "DATETIME6", "=", QStringLiteral("1996-05")),
         " = '1996-05-01'",
         {QStringLiteral("1996-05-01")}},
        {row("A001A001", "A0141", "DATETIME6", "=", QStringLiteral("1996.5")),
         "第1行日期值格式不正确，如“1996-05”。",
         {}},
        {row("A001A001", "A0111", "DATETIME", ">", QStringLiteral("1992.1.5")),
         " > '1992.1.5'",
         {QStringLiteral("1992-01-05")}},
        {row("A001A001", "A0111", "DATETIME", ">", QStringLiteral("1992-13-05")),
         "第1行日期值格式不正确，如“1996-06-05”。",
         {}},
        {row("A001A001", "X0001", "BLOB", "=", QStringLiteral("x")), "第1行存在语法错误！", {}},
        {row("A001A001", "A0101", "VARCHAR", "like", QStringLiteral("x")), "第1行存在语法错误！", {}},
        {row("A001A001", "A0101", "VARCHAR", "", QStringLiteral("x")), "第1行存在语法错误！", {}},
    };
    const FieldCatalog catalog = sampleCatalog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RowConditions built;
        const auto failure = BuildRowConditions({c.row}, catalog, built);
        const QString expected = QString::fromUtf8(c.text);
        // Refusal messages start with this character and accepted texts with a blank, so the first
        // character tells which outcome a case expects.
        if (expected.startsWith(QStringLiteral("第"))) {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->message, expected);
            EXPECT_EQ(failure->title, QStringLiteral("条件错误"));
        } else {
            ASSERT_FALSE(failure.has_value()) << failure->message.toStdString();
            // The text is the row's own table and field names, joined by a dot, followed by the
            // condition.
            EXPECT_EQ(built.at(0).text, c.row.TableName + QLatin1Char('.') + c.row.FieldName + expected);
            EXPECT_EQ(built.at(0).values, c.values);
        }
    }
}

// These rows do not match the catalog, which is told apart from a bad operator or value by another
// message, title and icon. A table name is a set followed by a person type, so A001A002 does not
// fit a catalog made for A001.
TEST(BuildRowConditions, refuses_a_row_outside_the_schemes_sets_by_its_number)
{
    const FieldCatalog catalog = sampleCatalog();
    // Goes in front of each bad row, so that the message must say row 2 and the empty result shows
    // that an earlier good row is not handed out either.
    const ConditionRow good = row("A001A001", "A0101", "VARCHAR", "=", QStringLiteral("x"));
    const ConditionRow bad[] = {
        row("", "A0101", "VARCHAR", "=", QStringLiteral("x")),
        row("A001A001", "", "VARCHAR", "=", QStringLiteral("x")),
        row("A001A002", "A0101", "VARCHAR", "=", QStringLiteral("x")),      // another type's table
        row("A004A001", "A0101", "VARCHAR", "=", QStringLiteral("x")),      // not a field of that set
        row("A001A001;DROP", "A0101", "VARCHAR", "=", QStringLiteral("x")), // no table at all
        row("A001A001", "A0101", "INT", "=", QStringLiteral("1")),          // no longer its type
    };
    for (const ConditionRow& r : bad) {
        RowConditions built;
        const auto failure = BuildRowConditions({good, r}, catalog, built);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->message, QStringLiteral("第2行出现语法错误！"));
        EXPECT_EQ(failure->title, QStringLiteral("行条件校验"));
        EXPECT_EQ(failure->icon, QueryFailure::Icon::Information);
        EXPECT_TRUE(built.isEmpty());
    }
}
