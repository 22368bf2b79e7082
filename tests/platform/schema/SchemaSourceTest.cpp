/*
 * Parses the two text formats the schema is made from: the table descriptions and the
 * tab-separated seed rows. Most inputs are short texts written into the tests, so the line an
 * error should name can be counted by eye; one test reads the source embedded in the program.
 * Faulty text is rejected with a DbError while parsing, before any database is involved.
 */
#include "schema/SchemaSource.h"

#include "db/DbError.h"
#include "schema/SeedTable.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace zcps;
using schema::SchemaSource;
using schema::SeedTable;

// One text holds all three kinds of block: a named table, the columns shared by the set tables,
// and extra columns for one set table. The blank line and the comment add nothing to the result.
TEST(SchemaSource, reads_tables_set_tables_and_extensions)
{
    const SchemaSource s = SchemaSource::parse(QStringLiteral("# units\n"
                                                              "table Unit\n"
                                                              "    Code text\n"
                                                              "    \"NotNull\" text\n"
                                                              "    Level int\n"
                                                              "    unique Code, \"NotNull\"\n"
                                                              "\n"
                                                              "settables\n"
                                                              "    A0100 text\n"
                                                              "    index A0100\n"
                                                              "extend A008A001\n"
                                                              "    A0801 blob\n"));
    ASSERT_EQ(s.tables().size(), 1u);
    // Looked up in another case than it was declared in, as is the extension below.
    const schema::TableDef* unit = s.table(QStringLiteral("UNIT"));
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->columns.size(), 3u);
    // The quotes belong to the SQL name and stay with it, in the column as in the key that refers
    // to it.
    EXPECT_EQ(unit->columns[1].sqlName(), QStringLiteral("\"NotNull\""));
    EXPECT_EQ(unit->columns[2].type, db::ColumnType::Int);
    ASSERT_EQ(unit->keys.size(), 1u);
    EXPECT_TRUE(unit->keys[0].unique);
    EXPECT_EQ(unit->keys[0].columns, (QStringList{QStringLiteral("Code"), QStringLiteral("\"NotNull\"")}));
    // One column, not two: the index line describes a key.
    EXPECT_EQ(s.setTable().columns.size(), 1u);
    ASSERT_EQ(s.extension(QStringLiteral("a008a001")).size(), 1u);
    EXPECT_EQ(s.extension(QStringLiteral("a008a001"))[0].type, db::ColumnType::Blob);
}

TEST(SchemaSource, rejects_what_would_make_a_wrong_table_naming_the_line)
{
    // Each text has a single fault, and the message must name the line where it shows. A table
    // without columns has no faulty line of its own, so its heading is named.
    const struct
    {
        const char* text;
        const char* line;
    } cases[] = {
        {"table T\n    a text\n    b varchar\n", "line 3"},       // unknown type
        {"table T\n    a text\n    unique b\n", "line 3"},        // key on a missing column
        {"table T\n    a text\ntable t\n    b text\n", "line 3"}, // the same table twice
        {"table T\n    a text\n    A int\n", "line 3"},           // the same column twice
        {"table T\n    RID int\n", "line 2"},                     // the key every table gets
        {"table T;drop\n    a text\n", "line 1"},                 // not a plain name
        {"    a text\n", "line 1"},                               // outside a block
        {"table T\n", "line 1"},                                  // no columns
    };
    for (const auto& c : cases) {
        try {
            (void)SchemaSource::parse(QString::fromLatin1(c.text), QStringLiteral("t.txt"));
            // Records the failure and goes on with the remaining texts.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(c.line))) << e.text().toStdString();
        }
    }
}

TEST(SchemaSource, embedded_source_describes_the_system_tables)
{
    const SchemaSource& s = SchemaSource::embedded();
    for (const char* table :
         {"sr_SourceItem", "sr_BuiltItem", "sr_BuiltCollect", "sr_CodeCollect", "sr_CodeItem",
          "sr_PS_Department", "sr_Py_Department", "SysUserID", "PY_SetOrder", "VerityInformation"})
        EXPECT_NE(s.table(QLatin1String(table)), nullptr) << table;
    // RID is not looked for here, since every table gets that key without its being declared.
    for (const char* column : {"B0110", "A0100", "id", "OrderID", "Status"})
        EXPECT_NE(s.setTable().column(QLatin1String(column)), nullptr) << column;
}

TEST(SeedTable, keeps_null_empty_and_escaped_text_apart)
{
    // In this literal \t is a real tab between fields, while \\t puts a backslash and a t into the
    // text, which the parser must turn into a tab. The last row ends in \r\n, and the \r must not
    // become part of its last field.
    const SeedTable t = SeedTable::parse(QStringLiteral("A\tB\tC\n"
                                                        "# a comment\n"
                                                        "\t\"\"\t  1\n"
                                                        "x\\ty\tline\\nbreak\tback\\\\slash\r\n"),
                                         QStringLiteral("t.tsv"));
    ASSERT_EQ(t.rows().size(), 2u);
    // A field with nothing in it is null, while a pair of quotes is an empty text.
    EXPECT_TRUE(t.rows()[0][0].isNull());
    EXPECT_FALSE(t.rows()[0][1].isNull());
    // QString compares null and empty as equal, so the isNull() check before it is what tells the
    // two apart.
    EXPECT_EQ(t.rows()[0][1].toString(), QString());
    EXPECT_EQ(t.rows()[0][2].toString(), QStringLiteral("  1")); // leading blanks are data (OrderSame)
    EXPECT_EQ(t.rows()[1][0].toString(), QStringLiteral("x\ty"));
    EXPECT_EQ(t.rows()[1][1].toString(), QStringLiteral("line\nbreak"));
    EXPECT_EQ(t.rows()[1][2].toString(), QStringLiteral("back\\slash"));
    EXPECT_EQ(t.lineOf(1), 4);

    // The row has one field where the header names two columns; it is refused, not filled up with
    // null.
    EXPECT_THROW((void)SeedTable::parse(QStringLiteral("A\tB\n1\n"), QStringLiteral("t.tsv")), db::DbError);
}
