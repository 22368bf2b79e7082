/*
 * Runs exchange::TidyPackage on package databases that each test fills through PackageFile, then
 * reads the tables back with SQL. The asserted rules are that rows without content vanish, that
 * the remaining rows of a person are renumbered 100, 200, 300, and that duplicated appraisals are
 * reported but stay. A table missing from the package ends the pass with a DbError. Small helpers
 * build rows as field maps and read results as short strings, so a whole table can be compared in
 * one expectation.
 */
#include "exchange/TidyPackage.h"

#include "db/DbError.h"
#include "ReceiveFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProgressBar>

using namespace zcps;
using test::column;
using test::PackageFile;

namespace {

// The three key fields go in last and replace any entry of the same name in the caller's map. The
// unit is fixed at 301, the code under which the appraisal test stores the unit name its warnings
// show.
QVariantMap row(const char* person, int id, QVariantMap fields = {})
{
    fields.insert(QStringLiteral("B0110"), QStringLiteral("301"));
    fields.insert(QStringLiteral("A0100"), QString::fromLatin1(person));
    fields.insert(QStringLiteral("id"), id);
    return fields;
}

// A name given twice keeps its last value, because inserting into a QVariantMap replaces the
// earlier entry.
QVariantMap values(std::initializer_list<std::pair<const char*, QVariant>> pairs)
{
    QVariantMap m;
    for (const auto& [name, value] : pairs)
        m.insert(QString::fromLatin1(name), value);
    return m;
}

// Yields one text per row, such as P:100, sorted so that results do not depend on storage order.
// The table name is pasted in with arg() because SQL cannot bind an identifier as a parameter.
QStringList ids(PackageFile& p, const QString& table)
{
    return column(
        p.db(),
        QStringLiteral("SELECT A0100 || ':' || CAST(id AS text) FROM %1 ORDER BY A0100, id").arg(table));
}

} // namespace

TEST(TidyPackage, purges_empty_rows_and_numbers_the_rest_per_person)
{
    PackageFile p;
    const QVariant null;
    const QString empty = QStringLiteral("");
    // A004: empty when all six content fields are empty or Null.
    p.insert(QStringLiteral("A004A002"),
             row("P", 100, values({{"C0401", null}, {"C0403", empty}, {"C0406", empty}})));
    // This row has content in C0405 and survives. With the row at 100 purged it becomes the
    // person's first, so its id moves from 200 to 100.
    p.insert(QStringLiteral("A004A002"), row("P", 200, values({{"C0405", QStringLiteral("12")}})));
    // A002: dates must be Null, texts empty or Null.
    p.insert(QStringLiteral("A002A002"), row("P", 100, values({{"C0203", empty}, {"C0204", null}})));
    p.insert(QStringLiteral("A002A002"), row("P", 200, values({{"C0201", QStringLiteral("2001-09-01")}})));
    // A005: 100, 300, 700 become 100, 200, 300; the next person starts again.
    for (int id : {700, 100, 300})
        p.insert(QStringLiteral("A005A002"),
                 row("P", id, values({{"C0502", QStringLiteral("x%1").arg(id)}})));
    // Q has one row at 900 and must end at 100, which shows that the count restarts and does not
    // run on from P.
    p.insert(QStringLiteral("A005A002"), row("Q", 900, values({{"C0502", QStringLiteral("q")}})));
    // Single-row sets: every row 100, however many a person has.
    p.insert(QStringLiteral("A001A002"), row("P", 300));
    // These rows carry key fields alone, yet both must survive: the purge of empty rows does not
    // reach A001.
    p.insert(QStringLiteral("A001A002"), row("P", 200));
    p.insert(QStringLiteral("A013A002"), row("P", 100, values({{"A1301", empty}})));
    // A person with 400 rows in one set: numbers well past 32767.
    for (int i = 0; i < 400; ++i)
        p.insert(QStringLiteral("A007A002"),
                 row("R", 100, values({{"C0701", QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))}})));

    QLabel label;
    QProgressBar bar;
    exchange::TidyPackage(p.db(), {&label, &bar, {}}).run({QStringLiteral("A002")});

    EXPECT_EQ(ids(p, QStringLiteral("A004A002")), QStringList{QStringLiteral("P:100")});
    EXPECT_EQ(column(p.db(), QStringLiteral("SELECT C0405 FROM A004A002")),
              QStringList{QStringLiteral("12")});
    EXPECT_EQ(column(p.db(), QStringLiteral("SELECT C0201 FROM A002A002")),
              QStringList{QStringLiteral("2001-09-01")});
    // The text keeps the old id, so each result pairs old with new: x300:200 is the row that had
    // 300. Checking ids alone would miss rows that had swapped places.
    EXPECT_EQ(column(p.db(), QStringLiteral(
                                 "SELECT C0502 || ':' || CAST(id AS text) FROM A005A002 ORDER BY A0100, id")),
              (QStringList{QStringLiteral("x100:100"), QStringLiteral("x300:200"), QStringLiteral("x700:300"),
                           QStringLiteral("q:100")}));
    EXPECT_EQ(ids(p, QStringLiteral("A001A002")),
              (QStringList{QStringLiteral("P:100"), QStringLiteral("P:100")}));
    EXPECT_EQ(ids(p, QStringLiteral("A013A002")), QStringList{});
    // 400 rows times 100 gives 40000.
    EXPECT_EQ(column(p.db(), QStringLiteral("SELECT max(id) FROM A007A002")),
              QStringList{QStringLiteral("40000")});
    // Counting from 0, the row with text 327 is the 328th, and 328 * 100 = 32800 is the first
    // number above 32767. All 400 rows started with id 100, so the tie must be resolved in the
    // order of the texts.
    EXPECT_EQ(column(p.db(), QStringLiteral("SELECT id FROM A007A002 WHERE C0701 = '327'")),
              QStringList{QStringLiteral("32800")});
    // The label is not cleared at the end of the run; it still shows a set's caption while the bar
    // stands at its maximum.
    EXPECT_EQ(label.text(), QStringLiteral("正在整理【年度考核情况】子集信息......."));
    EXPECT_EQ(bar.value(), bar.maximum());
    EXPECT_EQ(bar.maximum(), 11);
}

TEST(TidyPackage, reports_each_duplicated_appraisal_and_keeps_both)
{
    PackageFile p;
    // The warning text is put together from this unit name and from the person's name in A001A002.
    p.insert(QStringLiteral("sr_Py_Department"),
             values({{"Code", QStringLiteral("301")}, {"Description", QStringLiteral("外县一中")}}));
    p.insert(QStringLiteral("A001A002"), row("P", 100, values({{"A0101", QStringLiteral("张三")}})));
    for (int i = 0; i < 2; ++i)
        p.insert(QStringLiteral("A025A002"),
                 row("P", 100, values({{"A2510", QStringLiteral("2023")}, {"A2520", QStringLiteral("01")}})));
    // The year 2022 occurs once and must raise no warning, although its row shares person and id
    // with the two others.
    p.insert(QStringLiteral("A025A002"), row("P", 100, values({{"A2510", QStringLiteral("2022")}})));
    p.insert(QStringLiteral("A025A002"),
             row("Q", 100, values({{"A2510", QVariant()}, {"A2520", QStringLiteral("")}})));

    QStringList warnings;
    // Label and bar are null here, so the run has to work without any widgets and report through
    // the callback alone.
    exchange::TidyPackage(p.db(), {nullptr, nullptr, [&](const QString& text) { warnings << text; }})
        .run({QStringLiteral("A002")});

    // Two equal rows give two identical warnings, one per row and not one per pair.
    EXPECT_EQ(warnings, (QStringList{QStringLiteral(" 外县一中--张三的考核信息有错误，请查证！"),
                                     QStringLiteral(" 外县一中--张三的考核信息有错误，请查证！")}));
    // The three rows of P came in with id 100, and 2022 was inserted last but is numbered first.
    // The row of Q, whose year is Null and whose grade is empty, has been purged, otherwise a
    // fourth entry would appear.
    EXPECT_EQ(
        column(p.db(), QStringLiteral("SELECT A2510 || ':' || CAST(id AS text) FROM A025A002 ORDER BY id")),
        (QStringList{QStringLiteral("2022:100"), QStringLiteral("2023:200"), QStringLiteral("2023:300")}));
}

TEST(TidyPackage, title_package_is_tidied_as_title_and_a_missing_set_table_stops_it)
{
    PackageFile p;
    for (int id : {500, 300})
        p.insert(QStringLiteral("A005A001"), row("T", id, values({{"C0502", QStringLiteral("t")}})));
    // A row of a type that the first run is not asked for; it must keep its 700.
    p.insert(QStringLiteral("A005A002"), row("M", 700, values({{"C0502", QStringLiteral("m")}})));
    // No set listed for the judges: that type is skipped.
    p.db().execute(QStringLiteral("DELETE FROM sr_BuiltCollect WHERE TypeID = 'A003'"));
    exchange::TidyPackage(p.db(), {}).run({QStringLiteral("A001"), QStringLiteral("A003")});
    EXPECT_EQ(ids(p, QStringLiteral("A005A001")),
              (QStringList{QStringLiteral("T:100"), QStringLiteral("T:200")}));
    EXPECT_EQ(ids(p, QStringLiteral("A005A002")), QStringList{QStringLiteral("M:700")});

    // A set whose table the package lacks: the sets before it stay tidied, the pass stops there.
    p.insert(QStringLiteral("A004A002"), row("M", 100, values({})));
    p.insert(QStringLiteral("A005A002"), row("M", 100, values({{"C0502", QStringLiteral("n")}})));
    p.db().execute(QStringLiteral("DROP TABLE A005A002"));
    // The expected caption is read from the package itself, before the run that is meant to fail,
    // so the test does not repeat the wording.
    const QString set = column(p.db(), QStringLiteral("SELECT Description FROM sr_BuiltCollect WHERE "
                                                      "SetID = 'A005' AND TypeID = 'A002'"))
                            .value(0);
    try {
        exchange::TidyPackage(p.db(), {}).run({QStringLiteral("A002")});
        ADD_FAILURE() << "the missing table went unnoticed";
    } catch (const db::DbError& e) {
        // The box names the set in the user's words; the engine's text follows for the record.
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("整理【%1】子集信息时出错：").arg(set))) << e.what();
        // value(0) gives an empty text when the query finds no row; this makes sure the message
        // was compared with a real set name.
        EXPECT_FALSE(set.isEmpty());
    }
    EXPECT_FALSE(p.db().inTransaction());
    // The empty row of M in A004 stays deleted although the later set A005 failed, so the sets are
    // not rolled back together.
    EXPECT_EQ(column(p.db(), QStringLiteral("SELECT count(*) FROM A004A002")),
              QStringList{QStringLiteral("0")});
}
