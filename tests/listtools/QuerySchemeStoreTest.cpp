/*
 * Checks saving, listing, reading and removing query schemes, whose heads are in Cx_Main and whose
 * condition rows are in Cx_Item. Each test runs on a new database for the engine it is given, and
 * a second connection plays another office where two clients meet. A save without an id takes the
 * next free one, a save with an id replaces that scheme, and a save refused because of someone
 * else's change returns an empty string. Step hooks let a test act or throw in the middle of a
 * change.
 */
#include "listtools/QuerySchemeStore.h"

#include "db/DbError.h"
#include "listtools/FieldCatalogLoader.h"
#include "listtools/query/QueryLanguage.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace zcps;
using namespace zcps::listtools;

namespace {

class QuerySchemeStoreTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // A skip in the base SetUp only ends that function, so it has to be asked for here;
        // otherwise a database would be opened for an engine that is not to be tested.
        if (IsSkipped())
            return;
        m_db = test::TestDatabase::withSchema(engine());
    }

    db::Connection& connection() { return m_db->connection(); }
    int count(const char* table)
    {
        // A table name cannot be a bound value, so it is placed in the text; callers pass fixed
        // names.
        return connection()
            .scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
            .toInt();
    }

    // MainId stays empty, which makes save allocate an id. The expression 1+2 is not matched to
    // the number of rows saved with it; the store takes both as they are.
    static SchemeHead head(const char* name)
    {
        SchemeHead h;
        h.Name = QString::fromUtf8(name);
        h.TypeID = QStringLiteral("A001");
        h.QuerySql =
            QStringLiteral("Select Distinct(A001A001.A0100) from  A001A001  Where  A001A001.A0101 Is Null ");
        h.LogicExpress = QStringLiteral("1+2");
        h.Cr_User = QStringLiteral("ADMIN");
        return h;
    }
    // The quote and wildcards in ViewValue must come back unchanged. FieldValue, FieldCode, id and
    // personType are not set here; on reading, id is the row's place counted from 1 and personType
    // the scheme's type.
    static QList<ConditionRow> rows(int n)
    {
        QList<ConditionRow> list;
        for (int i = 0; i < n; ++i) {
            ConditionRow r;
            r.TableName = QStringLiteral("A001A001");
            r.FieldName = QStringLiteral("A0101");
            r.fieldDes = QStringLiteral("姓名");
            r.Operation = QStringLiteral("Is Null");
            r.FieldType = QStringLiteral("VARCHAR");
            r.ViewValue = QStringLiteral("O'Neil %_");
            r.SQLCondition = QStringLiteral("A001A001.A0101 Is Null ");
            list.append(r);
        }
        return list;
    }

    std::unique_ptr<test::TestDatabase> m_db;
};

} // namespace

TEST_P(QuerySchemeStoreTest, saving_twice_keeps_one_scheme_under_its_first_id)
{
    QuerySchemeStore store(connection());
    SchemeHead h = head("方案甲");
    // From here on the head carries its id, so the next save replaces the scheme, and its three
    // rows shrink to two.
    h.MainId = store.save(h, rows(3));
    EXPECT_EQ(h.MainId, QStringLiteral("0001"));
    h.Name = QStringLiteral("方案乙");
    EXPECT_EQ(store.save(h, rows(2)), QStringLiteral("0001"));

    EXPECT_EQ(count("Cx_Main"), 1);
    const QList<SchemeHead> listed = store.list(QStringLiteral("A001"));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).Name, QStringLiteral("方案乙"));
    EXPECT_EQ(listed.at(0).Cr_User, QStringLiteral("ADMIN"));
    // head() sets no date, so a valid one here was put in by the store.
    EXPECT_TRUE(QDateTime::fromString(listed.at(0).Cr_Date, Qt::ISODate).isValid())
        << listed.at(0).Cr_Date.toStdString();
    EXPECT_TRUE(store.list(QStringLiteral("A002")).isEmpty());

    const QList<ConditionRow> read = store.rows(QStringLiteral("0001"));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(1).id, 2);
    EXPECT_EQ(read.at(1).ViewValue, QStringLiteral("O'Neil %_"));
    EXPECT_EQ(read.at(1).personType, QStringLiteral("A001"));
    EXPECT_EQ(read.at(1).FieldValue, QString()); // Null reads as empty text
}

TEST_P(QuerySchemeStoreTest, rows_store_cells_never_filled_as_empty_text)
{
    QuerySchemeStore store(connection());
    QList<ConditionRow> uncoded = rows(2); // no code set: FieldValue and FieldCode never filled
    uncoded[1].fieldDes = QString();
    // Guards the premise: if these cells were merely empty instead of null, the test would prove
    // nothing.
    ASSERT_TRUE(uncoded.at(0).FieldValue.isNull() && uncoded.at(0).FieldCode.isNull());
    const QString id = store.save(head("甲"), uncoded);
    for (const char* column : {"FieldValue", "FieldCode", "fieldDes"}) {
        const QString where =
            QStringLiteral(" FROM Cx_Item WHERE MainId=? AND %1").arg(QLatin1String(column));
        EXPECT_EQ(connection()
                      .scalar(QStringLiteral("SELECT count(*)") + where + QStringLiteral(" IS NULL"), {id})
                      .toInt(),
                  0)
            << column;
    }
    // The counts of zero above would also hold if no rows had been written; this one shows that
    // both rows are there.
    EXPECT_EQ(connection()
                  .scalar(QStringLiteral("SELECT count(*) FROM Cx_Item WHERE MainId=? AND FieldValue='' "
                                         "AND FieldCode=''"),
                          {id})
                  .toInt(),
              2);
}

// The state is what a client last knew of a scheme. A save given one goes through only while it
// still matches the database, and a refused save leaves both the tables and the caller's state
// alone.
TEST_P(QuerySchemeStoreTest, a_save_over_another_offices_change_is_refused_and_writes_nothing)
{
    auto other = m_db->openAnother();
    QuerySchemeStore here(connection());
    QuerySchemeStore there(*other);
    SchemeState mine;
    SchemeHead h = head("甲");
    h.MainId = here.save(h, rows(2), &mine);
    ASSERT_EQ(mine, here.state(h.MainId));
    // Saving again over one's own save goes on.
    h.Name = QStringLiteral("甲二");
    ASSERT_EQ(here.save(h, rows(3), &mine), h.MainId);

    // Read after the last save from here, so the other office is up to date and its save is
    // accepted; that in turn makes mine stale.
    SchemeState theirs = there.state(h.MainId);
    SchemeHead changed = h;
    changed.Name = QStringLiteral("乙");
    ASSERT_EQ(there.save(changed, rows(1), &theirs), h.MainId);

    h.Name = QStringLiteral("甲三");
    const SchemeState before = mine;
    EXPECT_EQ(here.save(h, rows(4), &mine), QString());
    EXPECT_EQ(mine, before);
    EXPECT_EQ(here.head(h.MainId)->Name, QStringLiteral("乙"));
    // One row is the other office's; the four refused ones left no trace.
    EXPECT_EQ(here.rows(h.MainId).size(), 1);

    // Deleted by the other office: the stale save does not bring it back.
    there.remove(h.MainId);
    EXPECT_EQ(here.save(h, rows(4), &mine), QString());
    EXPECT_EQ(count("Cx_Main"), 0);
    EXPECT_EQ(count("Cx_Item"), 0);
}

// 9999 is the largest id as text even after 10000 exists, so a text maximum would hand out 10000
// twice. The existing ids belong to type A002 and the new schemes to A001: all types share one
// sequence.
TEST_P(QuerySchemeStoreTest, new_ids_follow_the_numeric_maximum_of_every_type)
{
    QuerySchemeStore store(connection());
    for (const char* id : {"0007", "0003", "9999"}) {
        connection().execute(
            QStringLiteral("INSERT INTO Cx_Main (MainId, Name, TypeID) VALUES (?, 'x', 'A002')"),
            {QString::fromLatin1(id)});
    }
    EXPECT_EQ(store.save(head("新"), rows(1)), QStringLiteral("10000"));
    EXPECT_EQ(store.save(head("新"), rows(1)), QStringLiteral("10001"));
}

TEST_P(QuerySchemeStoreTest, two_clients_saving_new_schemes_get_distinct_ids)
{
    // Both editors are open before either saves: the ids are taken at save time.
    auto other = m_db->openAnother();
    QuerySchemeStore first(connection());
    QuerySchemeStore second(*other);
    EXPECT_EQ(first.save(head("甲"), rows(1)), QStringLiteral("0001"));
    EXPECT_EQ(second.save(head("乙"), rows(2)), QStringLiteral("0002"));
    EXPECT_EQ(count("Cx_Item"), 3);
}

TEST_P(QuerySchemeStoreTest, an_id_taken_meanwhile_is_taken_again_with_the_next_one)
{
    if (engine() == db::Engine::Sqlite)
        GTEST_SKIP() << "an SQLite file admits one writer at a time: no other save can come in between";
    auto other = m_db->openAnother();
    QuerySchemeStore first(connection());
    QuerySchemeStore second(*other);
    bool once = true;
    // The hook runs after an id is chosen and before it is written. The other client takes 0001 in
    // that gap, the first save collides and starts over with 0002. The flag limits this to the
    // first pass, because the retry reaches the same step again.
    first.setStepHook([&](const QString& step) {
        if (step == QLatin1String("allocated") && std::exchange(once, false)) {
            EXPECT_EQ(second.save(head("乙"), rows(1)), QStringLiteral("0001"));
        }
    });
    EXPECT_EQ(first.save(head("甲"), rows(2)), QStringLiteral("0002"));
    EXPECT_EQ(count("Cx_Main"), 2);
    EXPECT_EQ(first.rows(QStringLiteral("0002")).size(), 2);
    EXPECT_EQ(first.rows(QStringLiteral("0001")).size(), 1);
}

TEST_P(QuerySchemeStoreTest, a_failing_change_leaves_both_tables_as_they_were)
{
    QuerySchemeStore store(connection());
    SchemeHead h = head("甲");
    h.MainId = store.save(h, rows(2));
    // Both remove and a replacing save delete the old head on their way, so one hook breaks either
    // of them halfway; the transaction must then restore head and rows.
    store.setStepHook([](const QString& step) {
        if (step == QLatin1String("deleted head"))
            throw db::DbError(QStringLiteral("-1"), QStringLiteral("injected"));
    });
    EXPECT_THROW(store.remove(h.MainId), db::DbError);
    EXPECT_EQ(count("Cx_Main"), 1);
    EXPECT_EQ(count("Cx_Item"), 2);

    h.Name = QStringLiteral("乙");
    EXPECT_THROW(store.save(h, rows(5)), db::DbError);
    EXPECT_EQ(store.head(h.MainId)->Name, QStringLiteral("甲"));
    EXPECT_EQ(count("Cx_Item"), 2);

    // An empty hook lifts the fault, and the same removal now succeeds.
    store.setStepHook({});
    store.remove(h.MainId);
    EXPECT_EQ(count("Cx_Main"), 0);
    EXPECT_EQ(count("Cx_Item"), 0);
}

// Uses its own database with the demo data in place of the empty one from SetUp. Compiling the
// stored rows again must give the stored texts exactly, so a change in how the compiler writes SQL
// also calls for new demo data. The bound query is then run and must find someone.
TEST_P(QuerySchemeStoreTest, demo_schemes_are_what_the_compiler_writes_and_find_persons)
{
    auto demo = test::TestDatabase::withSchema(engine(), true);
    QuerySchemeStore store(demo->connection());
    for (const char* type : {"A001", "A002"}) {
        const QList<SchemeHead> heads = store.list(QString::fromLatin1(type));
        ASSERT_EQ(heads.size(), 1) << type;
        const QList<ConditionRow> rows = store.rows(heads.at(0).MainId);
        const CompiledScheme compiled = compileScheme(
            rows, heads.at(0).LogicExpress, loadFieldCatalog(demo->connection(), QString::fromLatin1(type)));
        ASSERT_TRUE(compiled.ok()) << compiled.failure->message.toStdString();
        EXPECT_EQ(compiled.composed.ComposedSql, heads.at(0).QuerySql);
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(compiled.rows.at(i).text, rows.at(i).SQLCondition);
        EXPECT_FALSE(
            test::allRows(demo->connection(), compiled.composed.query.sql, compiled.composed.query.values)
                .empty());
    }
}

// TEST_P only describes tests; they run once the suite is instantiated with its engines.
ZCPS_ON_BOTH_ENGINES(QuerySchemeStoreTest);
