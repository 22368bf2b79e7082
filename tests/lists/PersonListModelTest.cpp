/*
 * Checks the layers beneath the person-list windows: how dictionary rows become grid columns, how
 * stored values become cell texts, how sort orders and search conditions are composed, and how a
 * person is removed from several tables. The TEST_P cases run on a real database of each engine;
 * they change its dictionary, order or person rows first and then look at what the code under test
 * makes of them. The plain TEST cases only compare composed text and so need no database. Most
 * rules stand in tables of cases, one row for each rule or exception.
 */
#include "db/Recordset.h"
#include "lists/MeritOrderClause.h"
#include "lists/PersonCellTexts.h"
#include "lists/PersonColumnModel.h"
#include "lists/PersonDataDeleter.h"
#include "lists/PersonListQueries.h"
#include "lists/PersonListSide.h"
#include "PersonListFixture.h"
#include "Refuse.h"

#include <QDate>

namespace zcps::lists::test {

namespace {

// Reduces columns to their names, so that one comparison checks both which fields are taken and in
// what order.
QStringList fieldNames(const QList<ClsViewColumn>& columns)
{
    QStringList names;
    for (const ClsViewColumn& column : columns)
        names << column.FieldName;
    return names;
}

// Sets just the members that the cell-text cases vary; all others keep their defaults.
ClsViewColumn columnOf(const QString& name, const QString& type, const QString& codeId = {})
{
    ClsViewColumn column;
    column.FieldName = name;
    column.FieldType = type;
    column.CodeID = codeId;
    return column;
}

} // namespace

// Adds nothing to the fixture. The separate suite name lets these cases be instantiated on their
// own at the end of the file.
class PersonColumnModelTest : public PersonListTest
{
};

TEST_P(PersonColumnModelTest, takes_the_offered_and_shown_fields_by_their_number_then_name)
{
    // The column name is pasted into the statement because a placeholder can stand for a value
    // only. The two bound values follow the order of the question marks: the new value first, then
    // the field.
    const auto set = [this](const QString& field, const QString& column, const QString& value) {
        db().execute(QStringLiteral("Update sr_BuiltItem set %1=? where SetID='A001' and TypeID='A002' and "
                                    "FieldName=?")
                         .arg(column),
                     {value, field});
    };
    set(QStringLiteral("A0107"), QStringLiteral("OrderSame"), QStringLiteral("10")); // after 9, not before
    set(QStringLiteral("A0111"), QStringLiteral("OrderSame"), QStringLiteral("9"));
    set(QStringLiteral("C0122"), QStringLiteral("OrderSame"), QStringLiteral("  1")); // ties A0101: by name
    set(QStringLiteral("C0144"), QStringLiteral("ShowSign"), QStringLiteral("0"));
    set(QStringLiteral("C0136"), QStringLiteral("ModelUseId"), QStringLiteral("0100000000"));
    set(QStringLiteral("C0110"), QStringLiteral("ShowSign"), QStringLiteral("1")); // shown, not offered below
    set(QStringLiteral("C0110"), QStringLiteral("ModelUseId"), QStringLiteral("0000000000"));
    // A dictionary unit field stands once in the query grid, behind the unit column.
    db().execute(
        QStringLiteral("Insert into sr_SourceItem (SetID, FieldName, Description, FieldType, FieldLen, "
                       "FieldDec, CodeID) values ('A001', 'B0110', '所在单位', 'VARCHAR', 20, 0, 'UN')"));
    // The order text has a leading blank and still counts as the number 20, which puts B0110
    // behind A0107 with 10 and makes it the last list column.
    db().execute(QStringLiteral("Insert into sr_BuiltItem (SetID, TypeID, FieldName, OrderSame, ShowSign, "
                                "ModelUseId) values ('A001', 'A002', 'B0110', ' 20', '1', '1000000000')"));

    const auto model =
        PersonColumnModel::BuildColumnModel(db(), QStringLiteral("A001"), QStringLiteral("A002"));
    ASSERT_TRUE(model);
    // Three changed fields are missing here: C0144 has ShowSign 0, and the ModelUseId of C0136 and
    // C0110 begins with 0. A0111 with 9 comes before A0107 with 10, which a comparison as text
    // would reverse.
    const QStringList expected{QStringLiteral("A0101"), QStringLiteral("C0122"), QStringLiteral("C0101"),
                               QStringLiteral("A0164"), QStringLiteral("A0111"), QStringLiteral("A0107"),
                               QStringLiteral("B0110")};
    EXPECT_EQ(fieldNames(model->ListColumns), expected);
    // The query grid has the same fields with B0110 moved from the end to the front, so both lists
    // hold seven names and the unit is not shown twice.
    QStringList query = expected;
    query.removeLast();
    query.prepend(QStringLiteral("B0110"));
    EXPECT_EQ(fieldNames(model->QueryColumns), query);
    EXPECT_EQ(model->QueryColumns.first().Description, QStringLiteral("单位"));
    // Bz tells the leading unit column, 1, from the columns taken from the dictionary, 2. The
    // description is the fixed one too, not the 所在单位 stored for B0110 above.
    EXPECT_EQ(model->QueryColumns.first().Bz, 1);
    for (const ClsViewColumn& column : model->ListColumns)
        EXPECT_EQ(column.Bz, 2) << column.FieldName.toStdString();
    // Index 2 is C0101, the third name expected above. Its code set and description show that the
    // source item's data reaches the column.
    EXPECT_EQ(model->ListColumns.at(2).CodeID, QStringLiteral("AB"));
    EXPECT_EQ(model->ListColumns.at(2).Description, QStringLiteral("地区"));
    // Each code set is read once; units come from the unit table.
    EXPECT_EQ(model->codeSets, (QStringList{QStringLiteral("AD"), QStringLiteral("AB"), QStringLiteral("AC"),
                                            QStringLiteral("AX")}));

    // No model is returned for this type, instead of one without columns, so a caller has to test
    // the result before reading it.
    EXPECT_FALSE(PersonColumnModel::BuildColumnModel(db(), QStringLiteral("A001"), QStringLiteral("A009")));
}

// Every rule of a cell's text in one table: Null, codes, units, dates, months and the "ID" field.
TEST_P(PersonColumnModelTest, cell_texts_follow_the_column_type_and_code_set)
{
    // Codes and units are loaded before the first text is asked for. The units are those of the
    // fixture's tree, so 0101 gives 一中, while 99 is in no unit row and gives an empty text.
    PersonCellTexts texts(db());
    texts.loadCodeSets({QStringLiteral("AX")});
    texts.loadUnits(QStringLiteral("SR_Py_department"));
    struct Case
    {
        // A code without an entry gives an empty text and not the raw code, as with 7 in AX. The
        // field ID shows a tenth of its value, 250 as 25, but the name is compared by case: id
        // keeps 250.
        ClsViewColumn column;
        // The nulls carry a type, as values read from a database do. They must give an empty text
        // in plain, coded and date columns alike, never a zero or a default date.
        QVariant value;
        QString text;
    } cases[] = {
        {columnOf(QStringLiteral("A0101"), QStringLiteral("VARCHAR")), QStringLiteral("王 芳"),
         QStringLiteral("王 芳")},
        {columnOf(QStringLiteral("A0101"), QStringLiteral("VARCHAR")),
         QVariant(QMetaType::fromType<QString>()),
         {}},
        {columnOf(QStringLiteral("A0107"), QStringLiteral("VARCHAR"), QStringLiteral("AX")),
         QStringLiteral("2"), QStringLiteral("女")},
        {columnOf(QStringLiteral("A0107"), QStringLiteral("VARCHAR"), QStringLiteral("AX")),
         QStringLiteral("7"),
         {}},
        {columnOf(QStringLiteral("A0107"), QStringLiteral("VARCHAR"), QStringLiteral("AX")),
         QVariant(QMetaType::fromType<QString>()),
         {}},
        // A set not among the loaded ones is still looked up, once.
        {columnOf(QStringLiteral("C0101"), QStringLiteral("VARCHAR"), QStringLiteral("AB")),
         QStringLiteral("0101"), QStringLiteral("历下区")},
        {columnOf(QStringLiteral("B0110"), QStringLiteral("VARCHAR"), QStringLiteral("UN")),
         QStringLiteral("0101"), QStringLiteral("一中")},
        {columnOf(QStringLiteral("B0110"), QStringLiteral("VARCHAR"), QStringLiteral("UN")),
         QStringLiteral("99"),
         {}},
        {columnOf(QStringLiteral("A0111"), QStringLiteral("DATETIME")), QStringLiteral("2003-05-07"),
         QStringLiteral("2003-05-07")},
        {columnOf(QStringLiteral("A0111"), QStringLiteral("DATETIME")), QDate(2003, 5, 7),
         QStringLiteral("2003-05-07")},
        {columnOf(QStringLiteral("A0111"), QStringLiteral("DATETIME")),
         QVariant(QMetaType::fromType<QDate>()),
         {}},
        {columnOf(QStringLiteral("C0140"), QStringLiteral("DATETIME6")), QStringLiteral("2003-05-01"),
         QStringLiteral("2003-05")},
        {columnOf(QStringLiteral("ID"), QStringLiteral("INT")), 250, QStringLiteral("25")},
        {columnOf(QStringLiteral("id"), QStringLiteral("INT")), 250, QStringLiteral("250")},
        {columnOf(QStringLiteral("C0144"), QStringLiteral("FLOAT")), 3.5, QStringLiteral("3.5")},
    };
    // EXPECT lets the loop go on after a failure, and the field and value added to the message
    // tell which case it was.
    for (const Case& c : cases)
        EXPECT_EQ(texts.text(c.column, c.value), c.text)
            << c.column.FieldName.toStdString() << " " << c.value.toString().toStdString();
}

// Switches the rows of PY_SetOrder on and off. With IDNum 1 active the result equals the default,
// so that step alone cannot tell a read row from the fallback; only the next one, with IDNum 1
// off, shows that the table is really read.
TEST_P(PersonColumnModelTest, the_merit_order_is_the_lowest_active_row_or_the_default)
{
    db().execute(QStringLiteral("Update PY_SetOrder set state='0'"));
    EXPECT_EQ(MeritOrderClause::LoadMeritOrderClause(m_session), MeritOrderClause::Default);
    db().execute(QStringLiteral("Update PY_SetOrder set state='1'"));
    EXPECT_EQ(MeritOrderClause::LoadMeritOrderClause(m_session), MeritOrderClause::Default); // IDNum 1
    db().execute(QStringLiteral("Update PY_SetOrder set state='0' where IDNum=1"));
    EXPECT_EQ(MeritOrderClause::LoadMeritOrderClause(m_session),
              QStringLiteral(" a001.a0164 desc,sss.spell desc,a001.b0110"));
    // Loaded once: a change in the table reaches the session only through a new load.
    Session other;
    // The second session has its own connection to the same database and no clause yet, so its
    // first ensureLoaded has to read the table.
    other.MainConnection.open(m_db->dataSource(), m_db->dbName());
    EXPECT_EQ(MeritOrderClause::ensureLoaded(other),
              QStringLiteral(" a001.a0164 desc,sss.spell desc,a001.b0110"));
    // With every row active again a fresh load would give the default through IDNum 1. The
    // unchanged text therefore proves that the clause kept in the session is used.
    db().execute(QStringLiteral("Update PY_SetOrder set state='1'"));
    EXPECT_EQ(MeritOrderClause::ensureLoaded(other),
              QStringLiteral(" a001.a0164 desc,sss.spell desc,a001.b0110"));
}

// The clause becomes part of the statement's text, where no value can be bound, so it is checked
// key by key. A key is a field of a001 or sss with asc or desc at most, in either letter case; an
// empty key, as after a trailing comma, makes the whole clause invalid.
TEST(MeritOrderClause, takes_only_keys_of_the_two_tables_with_an_optional_direction)
{
    struct Case
    {
        QString clause;
        bool valid;
    } cases[] = {
        {QStringLiteral(" sss.spell desc,a001.a0164 desc,a001.b0110"), true},
        {QStringLiteral("A001.A0164 ASC , SSS.Spell"), true},
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("a001.a0164 desc;drop table A001A002"), false},
        {QStringLiteral("a002.a0164"), false},
        {QStringLiteral("a001.a0164 desc nulls first"), false},
        {QStringLiteral("a001.a0164,"), false},
        {QStringLiteral("(select 1)"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeritOrderClause::isValid(c.clause), c.valid) << c.clause.toStdString();
    // An unfit clause gives the default's order; every order ends with the person id.
    EXPECT_EQ(MeritOrderClause::orderList(QStringLiteral("x")),
              MeritOrderClause::orderList(MeritOrderClause::Default));
    // The person id at the end breaks ties, so persons with equal keys come in the same order at
    // each query.
    EXPECT_TRUE(MeritOrderClause::orderList(QString()).endsWith(QStringLiteral(", a001.A0100")));
    // PostgreSQL puts nulls last in an ascending order unless told otherwise, so their place is
    // written out to get one order on both engines.
    EXPECT_EQ(MeritOrderClause::orderList(QStringLiteral("a001.a0164")),
              QStringLiteral("a001.a0164 nulls first, a001.A0100"));
}

TEST(PersonListQueries, quick_search_texts_lose_quotes_and_percent_only)
{
    // Outer blanks go first and the marks after them, which is why 王 followed by a blank and a
    // quote keeps the blank. If nothing but blanks is left, the text counts as empty. The
    // underscore stays, because the search escapes it later.
    struct Case
    {
        QString typed;
        QString cleaned;
    } cases[] = {
        {QStringLiteral("  王'芳 "), QStringLiteral("王芳")},
        {QStringLiteral("王 ‘芳’"), QStringLiteral("王 芳")},
        {QStringLiteral("王 '"), QStringLiteral("王 ")}, // the blank before a removed mark stays
        {QStringLiteral("%"), QString()},
        {QStringLiteral(" ' % "), QString()},
        {QStringLiteral("李_明"), QStringLiteral("李_明")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersonListQueries::cleaned(c.typed), c.cleaned) << c.typed.toStdString();
}

TEST(PersonListQueries, compose_the_search_by_key_box_and_the_combine_switch)
{
    using Key = PersonListQueries::KeyBox;
    // The type A001 selects the table A001A001 named in the expected statements below.
    const PersonListQueries queries(PersonListSide::title(), QStringLiteral("A001"));
    const QString unit =
        QStringLiteral("B0110 in (Select Code from SR_PS_department where Description like ? escape '!')");
    const QString name = QStringLiteral("A0101 like ? escape '!'");
    struct Case
    {
        Key key;
        QString unitText, nameText;
        // When combined, the name condition comes first whichever box is the key, and the values
        // must follow that order or each pattern would meet the wrong field. Another box that is
        // empty after cleaning adds no condition: a unit of % leaves the name alone, and 李_
        // becomes %李!_% so that the underscore matches only itself.
        bool combined;
        QString where;
        QVariantList values;
    } cases[] = {
        {Key::Unit,
         QStringLiteral("一中"),
         QStringLiteral("王"),
         true,
         name + QStringLiteral(" and ") + unit,
         {QStringLiteral("%王%"), QStringLiteral("%一中%")}},
        {Key::Unit, QStringLiteral("一中"), {}, true, unit, {QStringLiteral("%一中%")}},
        {Key::Unit, QStringLiteral("一中"), QStringLiteral("王"), false, unit, {QStringLiteral("%一中%")}},
        {Key::Name,
         QStringLiteral("一中"),
         QStringLiteral("王"),
         true,
         name + QStringLiteral(" and ") + unit,
         {QStringLiteral("%王%"), QStringLiteral("%一中%")}},
        {Key::Name, QStringLiteral("%"), QStringLiteral("李_"), true, name, {QStringLiteral("%李!_%")}},
        {Key::Name, QStringLiteral("一中"), QStringLiteral("王"), false, name, {QStringLiteral("%王%")}},
    };
    for (const Case& c : cases) {
        db::BoundQuery persons;
        db::BoundQuery ids;
        ASSERT_TRUE(queries.quickSearch(c.key, c.unitText, c.nameText, c.combined, persons, ids,
                                        QStringLiteral("SR_PS_department")));
        // The id query has the same condition and values as the person query but no sort order, so
        // both describe the same set of persons.
        EXPECT_EQ(ids.sql, QStringLiteral("Select A0100 from A001A001 where ") + c.where);
        EXPECT_EQ(ids.values, c.values);
        EXPECT_TRUE(persons.sql.startsWith(QStringLiteral("Select * from A001A001 where ") + c.where +
                                           QStringLiteral(" order by ")));
        EXPECT_EQ(persons.values, c.values);
    }
    db::BoundQuery persons;
    db::BoundQuery ids;
    // The key box cleans to nothing here, so there is no search at all, although the name box is
    // filled and the switch is on.
    EXPECT_FALSE(queries.quickSearch(Key::Unit, QStringLiteral("'%"), QStringLiteral("王"), true, persons,
                                     ids, QStringLiteral("SR_PS_department")));
}

TEST_P(PersonColumnModelTest, a_person_is_deleted_from_every_set_at_once_or_not_at_all)
{
    // P1 and P2 share name and unit, so only the id can tell them apart. The third person has no
    // id.
    addPerson(QStringLiteral("A001"), QStringLiteral("P1"), QStringLiteral("0101"), QStringLiteral("王芳"));
    addPerson(QStringLiteral("A001"), QStringLiteral("P2"), QStringLiteral("0101"), QStringLiteral("王芳"));
    addPerson(QStringLiteral("A001"), QString(), QStringLiteral("0101"), QStringLiteral("无号"));
    for (const QString& id : {QStringLiteral("P1"), QStringLiteral("P2")})
        for (const QString& table : {QStringLiteral("A004A001"), QStringLiteral("A025A001")})
            insert(table, {{QStringLiteral("A0100"), id}, {QStringLiteral("B0110"), QStringLiteral("0101")}});
    // Adds up one person's rows in the three tables: 3 means untouched, 0 means gone, and 1 or 2
    // would mean a half-done delete.
    const auto rows = [this](const QString& id) {
        return count(QStringLiteral("Select count(*) from A001A001 where A0100='%1'").arg(id)) +
               count(QStringLiteral("Select count(*) from A004A001 where A0100='%1'").arg(id)) +
               count(QStringLiteral("Select count(*) from A025A001 where A0100='%1'").arg(id));
    };

    // An empty id must be turned away before any statement runs, as it could otherwise reach the
    // row stored without an id.
    DeletePersonData(db(), QStringLiteral("A001"), QString()); // deletes nobody
    EXPECT_EQ(count(QStringLiteral("Select count(*) from A001A001")), 3);

    // One of the tables now refuses the delete. All three rows must still be there afterwards, so
    // whatever was deleted before the refusal has been rolled back, and no transaction may stay
    // open on the connection.
    refuse(db(), QStringLiteral("A025A001"), QStringLiteral("DELETE"));
    EXPECT_THROW(DeletePersonData(db(), QStringLiteral("A001"), QStringLiteral("P1")), db::DbError);
    EXPECT_EQ(rows(QStringLiteral("P1")), 3);
    EXPECT_FALSE(db().inTransaction());

    // PostgreSQL needs the table's name to drop a trigger. With the trigger gone the same call has
    // to succeed.
    db().execute(QStringLiteral("Drop trigger refuse_a025a001_delete") +
                 (engine() == db::Engine::Postgres ? QStringLiteral(" on A025A001") : QString()));
    DeletePersonData(db(), QStringLiteral("A001"), QStringLiteral("P1"));
    EXPECT_EQ(rows(QStringLiteral("P1")), 0);
    EXPECT_EQ(rows(QStringLiteral("P2")), 3); // the namesake stays
}

// Without an instantiation no TEST_P case runs; the plain TEST cases above do not depend on it.
ZCPS_ON_BOTH_ENGINES(PersonColumnModelTest);

} // namespace zcps::lists::test
