/*
 * Builds the schema in empty test databases on both engines and compares the tables with the
 * dictionary stored in the same database. The dictionary tables sr_BuiltCollect and sr_BuiltItem
 * say which set tables and fields must exist, so the test follows them instead of carrying its own
 * list. Other cases cover comparison without regard to case, the template without units or
 * persons, and a build that fails halfway. Each case makes its own database, so none relies on
 * what another left.
 */
#include "schema/SchemaBuilder.h"

#include "db/DbError.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace zcps;

namespace {

// The condition is never true, so no rows are fetched, yet the result still describes its columns.
// The table name is put into the SQL text because a placeholder can stand for a value but not for
// an identifier.
QStringList columnsOf(db::Connection& c, const QString& table)
{
    const QSqlRecord record = c.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

int count(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    return c.scalar(sql, params).toInt();
}

} // namespace

// Adds nothing to its base. It gives the TEST_P cases a suite name of their own, which the macro
// on the last line needs to run them on each engine.
class SchemaBuilderTest : public test::EngineTest
{
};

TEST_P(SchemaBuilderTest, builds_every_set_table_of_the_dictionary_in_fresh_databases)
{
    // Twice, each into a database of its own: nothing of one build may leak into the next.
    for (int round = 0; round < 2; ++round) {
        // t owns the database and c refers to its connection, so t has to live as long as c is
        // used.
        auto t = test::TestDatabase::empty(engine());
        auto& c = t->connection();
        schema::SchemaBuilder::create(c, {});

        int tables = 0;
        for (const QVariantList& setRow :
             test::allRows(c, QStringLiteral("SELECT SetID, TypeID FROM sr_BuiltCollect"))) {
            const QString set = setRow.at(0).toString();
            const QString type = setRow.at(1).toString();
            // The set and the type joined together are the table's name.
            const QString table = set + type;
            const QStringList columns = columnsOf(c, table);
            ASSERT_FALSE(columns.isEmpty()) << "no table " << table.toStdString();
            // Names are compared without case because an engine may fold unquoted names, as
            // PostgreSQL does to lower case.
            for (const char* bookkeeping : {"RID", "B0110", "A0100", "id", "OrderID", "Status"})
                EXPECT_TRUE(columns.contains(QLatin1String(bookkeeping), Qt::CaseInsensitive))
                    << table.toStdString() << " lacks " << bookkeeping;
            int n = 0;
            for (const QVariantList& field : test::allRows(
                     c, QStringLiteral("SELECT FieldName FROM sr_BuiltItem WHERE SetID = ? AND TypeID = ?"),
                     {set, type})) {
                ++n;
                EXPECT_TRUE(columns.contains(field.at(0).toString(), Qt::CaseInsensitive))
                    << table.toStdString() << " lacks " << field.at(0).toString().toStdString();
            }
            // A set without any fields would get through the loop above unchecked.
            EXPECT_GT(n, 0) << set.toStdString() << " of " << type.toStdString() << " has no fields";
            ++tables;
        }
        // Also fails when the dictionary is empty, where the loop would otherwise check nothing
        // and pass.
        EXPECT_EQ(tables, 23);
        EXPECT_TRUE(
            columnsOf(c, QStringLiteral("A008A001")).contains(QStringLiteral("A0801"), Qt::CaseInsensitive));
        // No demo: no units and no persons.
        EXPECT_EQ(count(c, QStringLiteral("SELECT count(*) FROM sr_Py_Department")), 0);
        EXPECT_EQ(count(c, QStringLiteral("SELECT count(*) FROM A001A001")), 0);
        EXPECT_GT(count(c, QStringLiteral("SELECT count(*) FROM sr_CodeItem")), 300);
    }
}

TEST_P(SchemaBuilderTest, names_and_text_compare_without_regard_to_case)
{
    auto t = test::TestDatabase::withSchema(engine());
    auto& c = t->connection();
    const int subjects = count(c, QStringLiteral("SELECT count(*) FROM sr_CodeItem WHERE CodeID = 'AC'"));
    // This count is the yardstick for the queries below. Were it 0, equal counts would prove
    // nothing.
    ASSERT_GT(subjects, 0);
    EXPECT_EQ(count(c, QStringLiteral("select count(*) from sr_codeitem where codeid='ac'")), subjects);
    EXPECT_EQ(count(c, QStringLiteral("SELECT count(*) FROM SR_CODEITEM sss WHERE sss.CODEID = 'Ac'")),
              subjects);
    // Bound values have to compare as literals do: "ac" passed as a parameter finds the same rows
    // as 'AC' written out.
    EXPECT_EQ(
        count(c, QStringLiteral("SELECT count(*) FROM sr_CodeItem WHERE CodeID = ? AND Code LIKE ?"),
              {QStringLiteral("ac"), QStringLiteral("06%")}),
        count(c, QStringLiteral("SELECT count(*) FROM sr_CodeItem WHERE CodeID = 'AC' AND Code LIKE '06%'")));
    EXPECT_EQ(count(c, QStringLiteral("SELECT count(*) FROM sysuserid WHERE userid = 'admin'")), 1);

    // The unique keys ignore case as the compares do.
    EXPECT_THROW(
        c.execute(QStringLiteral("INSERT INTO sr_CodeCollect (CodeID, Description, Length) VALUES (?, ?, ?)"),
                  {QStringLiteral("ac"), QStringLiteral("重复"), 4}),
        db::DbError);

    // NotNull is a keyword of both engines: quoted as created, it reads the same on both.
    EXPECT_GT(count(c, QStringLiteral("SELECT count(*) FROM sr_BuiltItem b WHERE b.\"NotNull\" = '1'")), 0);
}

TEST_P(SchemaBuilderTest, template_has_every_table_with_the_code_sets_and_no_units_or_persons)
{
    auto t = test::TestDatabase::empty(engine());
    auto& c = t->connection();
    schema::SchemaBuilder::createTemplate(c);
    // Set tables of all three types are sampled, along with the unit list; each must exist and be
    // empty.
    for (const char* table : {"A001A001", "A008A001", "A001A002", "A013A002", "A001A003", "A011A003",
                              "sr_Py_Department", "VerityInformation"}) {
        EXPECT_TRUE(c.tableExists(QLatin1String(table))) << table;
        EXPECT_EQ(count(c, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 0) << table;
    }
    EXPECT_GT(count(c, QStringLiteral("SELECT count(*) FROM sr_CodeCollect")), 0);
    EXPECT_GT(count(c, QStringLiteral("SELECT count(*) FROM sr_CodeItem")), 0);
}

TEST_P(SchemaBuilderTest, a_failed_build_leaves_the_database_without_tables)
{
    auto t = test::TestDatabase::empty(engine());
    auto& c = t->connection();
    // A table of the schema already there: the build fails on it and takes back what it did before.
    c.execute(QStringLiteral("CREATE TABLE VerityInformation (RID integer PRIMARY KEY)"));
    EXPECT_THROW(schema::SchemaBuilder::create(c, {}), db::DbError);
    // The failed build must also have ended its transaction, or later work on this connection
    // would run inside it.
    EXPECT_FALSE(c.inTransaction());
    EXPECT_FALSE(c.tableExists(QStringLiteral("sr_CodeItem")));
    EXPECT_FALSE(c.tableExists(QStringLiteral("A001A001")));
}

ZCPS_ON_BOTH_ENGINES(SchemaBuilderTest);
