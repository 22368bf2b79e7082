/*
 * Checks the rows a new schema is seeded with: code sets, field dictionary, grid columns, sort
 * orders, the account and the demo persons. Each test builds its own database through
 * TestDatabase::withSchema and reads it back with plain SQL, so the tests share no rows and can
 * run in any order. The first three look at the bare schema, the last one at a schema built with
 * demo data. codeTrees turns the code table into nested maps for the first and last test, and
 * hasChildren tells the last one which codes are leaves.
 */
#include "schema/SchemaBuilder.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <map>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace zcps;

namespace {

// Codes of every set: set id -> (code -> parent pointer).
std::map<QString, std::map<QString, QString>> codeTrees(db::Connection& c)
{
    // Set ids go into the map in capitals, so a lookup must use a capitalised id; codes keep their
    // case. A set without codes gets no entry at all, which callers have to expect from count()
    // and at().
    std::map<QString, std::map<QString, QString>> trees;
    QSqlQuery q = c.query(QStringLiteral("SELECT CodeID, Code, PPtr FROM sr_CodeItem ORDER BY CodeID, Code"));
    while (q.next())
        trees[q.value(0).toString().toUpper()][q.value(1).toString()] = q.value(2).toString();
    return trees;
}

// A child is recognised by its prefix alone, not by the stored parent pointer. With the codes "01"
// and "0101", "01" has a child and "0101" is a leaf. The code itself must be left out, because a
// string starts with itself and would otherwise count as its own child.
bool hasChildren(const std::map<QString, QString>& codes, const QString& code)
{
    for (const auto& [other, parent] : codes) {
        if (other != code && other.startsWith(code))
            return true;
    }
    return false;
}

} // namespace

// Adds nothing to EngineTest; it gives these tests a suite name of their own, while engine()
// supplies the database engine of the current run.
class SeedDataTest : public test::EngineTest
{
};

TEST_P(SeedDataTest, code_sets_form_trees_the_readers_can_load)
{
    // The connection is reached through t, so t has to stay in scope for as long as c is used.
    auto t = test::TestDatabase::withSchema(engine());
    auto& c = t->connection();
    const auto trees = codeTrees(c);

    // Keyed by the capitalised set id, like the trees, so that the two maps can be compared key by
    // key.
    std::map<QString, int> lengths;
    QSqlQuery sets = c.query(QStringLiteral("SELECT CodeID, Length FROM sr_CodeCollect"));
    while (sets.next())
        lengths[sets.value(0).toString().toUpper()] = sets.value(1).toInt();

    // Every set the windows, the judges' editor, the yearly review and the vote count use.
    for (const char* id : {"AB", "AC", "AD", "AE", "AF", "AG", "AH", "AI", "AJ", "AK", "AL", "AM",
                           "AN", "AO", "AP", "AQ", "AX", "AY", "OB", "ZA", "BF", "CC", "OA"})
        EXPECT_TRUE(trees.count(QLatin1String(id)) && lengths.count(QLatin1String(id))) << id;

    for (const auto& [set, codes] : trees) {
        // This must stop the test: further down lengths[set] would insert a 0 for an unknown set
        // and report a misleading width instead of the missing row.
        ASSERT_TRUE(lengths.count(set)) << set.toStdString() << " has codes but no sr_CodeCollect row";
        int longest = 0;
        for (const auto& [code, parent] : codes) {
            longest = std::max(longest, int(code.size()));
            // The parent is the longest other code it begins with, or the set itself at the top.
            QString expected;
            // The search keeps the longest match because a deep code begins with all its
            // ancestors. For "010101" in a set with "01" and "0101", both match and "0101" wins.
            // For "01" nothing matches, expected stays empty and the parent must be the set id,
            // compared without regard to case.
            for (const auto& [other, unused] : codes) {
                if (other != code && code.startsWith(other) && other.size() > expected.size())
                    expected = other;
            }
            if (expected.isEmpty())
                EXPECT_EQ(parent.toUpper(), set) << code.toStdString();
            else
                EXPECT_EQ(parent, expected) << set.toStdString() << " " << code.toStdString();
        }
        // The declared length has to hold the longest code of the set, but may be larger, up to
        // 20.
        EXPECT_GE(lengths[set], longest) << set.toStdString();
        EXPECT_LE(lengths[set], 20) << set.toStdString();
    }
    // A sort key per subject, so that the candidate lists have an order.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM sr_CodeItem WHERE CodeID = 'AC' "
                                      "AND (Spell IS NULL OR Spell = '')"))
                  .toInt(),
              0);
    // Pins one description to its code, compared as text so that the leading zero counts.
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT Code FROM sr_CodeItem WHERE CodeID = 'AK' AND Description = '高级'")),
        QVariant(QStringLiteral("01")));
}

TEST_P(SeedDataTest, dictionary_agrees_with_the_code_sets_and_the_set_lists)
{
    auto t = test::TestDatabase::withSchema(engine());
    auto& c = t->connection();
    // A coded field is as wide as its set; the types are the ones the windows know.
    QSqlQuery fields = c.query(QStringLiteral(
        "SELECT s.SetID, s.FieldName, s.FieldType, s.FieldLen, s.CodeID, cc.Length FROM sr_SourceItem s "
        "LEFT JOIN sr_CodeCollect cc ON cc.CodeID = s.CodeID"));
    const QSet<QString> types{QStringLiteral("VARCHAR"),   QStringLiteral("INT"),
                              QStringLiteral("FLOAT"),     QStringLiteral("DATETIME"),
                              QStringLiteral("DATETIME6"), QStringLiteral("TEXT")};
    // Counts the dictionary rows, because a loop over an empty result would pass without checking
    // anything.
    int n = 0;
    while (fields.next()) {
        ++n;
        const std::string field = fields.value(1).toString().toStdString();
        EXPECT_TRUE(types.contains(fields.value(2).toString())) << field;
        // NULL and an empty CodeID both read as an empty string here, so fields without a code set
        // skip the checks below.
        if (!fields.value(4).toString().isEmpty()) {
            // The LEFT JOIN keeps a field whose set does not exist and leaves the joined length
            // NULL. Without the stop, that NULL would be read as 0 in the width comparison.
            ASSERT_FALSE(fields.value(5).isNull()) << field << " names a missing code set";
            EXPECT_EQ(fields.value(3).toInt(), fields.value(5).toInt()) << field;
            EXPECT_EQ(fields.value(2).toString(), QStringLiteral("VARCHAR")) << field;
        }
    }
    EXPECT_GT(n, 90);

    // Every listed field is described, with the same code set, in a set its type uses.
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT count(*) FROM sr_BuiltItem b LEFT JOIN sr_SourceItem s "
                                "ON b.SetID = s.SetID AND b.FieldName = s.FieldName "
                                "WHERE s.RID IS NULL OR COALESCE(b.CodeID, '') <> COALESCE(s.CodeID, '')"))
            .toInt(),
        0);
    // Counts listed fields whose pair of set and type has no row in sr_BuiltCollect; the join
    // leaves bc.RID NULL for exactly those.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM sr_BuiltItem b LEFT JOIN sr_BuiltCollect bc "
                                      "ON b.SetID = bc.SetID AND b.TypeID = bc.TypeID WHERE bc.RID IS NULL"))
                  .toInt(),
              0);

    // Fields the windows name outside the editors' tags.
    struct Named
    {
        // One row stands for several checks: the fields are separated by single spaces and split
        // below. The first row of the table, for example, becomes ten queries. A double space
        // would produce an empty field name, which no listed field matches.
        const char* type;
        const char* set;
        const char* fields;
    };
    const Named named[] = {
        {"A001", "A001", "C0143 C0145 C0141 C0104 C0105 C0106 C0107 C0149 A0177 C0121"},
        {"A002", "A001", "C0144 C0130 C0135"},
        {"A002", "A013", "A1301 A1302 A1303 A1304 A1305 A1306 A1307"},
        {"A002", "A009", "C0903 C0904 C0905 C0906 C0907"},
        {"A001", "A008", "C0802 C0803"},
        {"A003", "A001", "A0121 C0148 C0131 C0132 C0133 C0134"},
        {"A001", "A025", "A2510 A2520"},
    };
    for (const Named& x : named) {
        for (const QString& field : QString::fromLatin1(x.fields).split(QLatin1Char(' '))) {
            // Exactly 1 is required, so a field listed twice for the same type and set fails as
            // well as a missing one.
            EXPECT_EQ(
                c.scalar(QStringLiteral("SELECT count(*) FROM sr_BuiltItem WHERE TypeID = ? AND SetID = ? "
                                        "AND FieldName = ?"),
                         {QLatin1String(x.type), QLatin1String(x.set), field})
                    .toInt(),
                1)
                << x.type << " " << x.set << " " << field.toStdString();
        }
    }

    // The yearly review: a four-digit year as text, and a result from the set the editors' grids read.
    EXPECT_EQ(c.scalar(QStringLiteral(
                  "SELECT FieldType || ':' || FieldLen FROM sr_SourceItem WHERE FieldName = 'A2510'")),
              QVariant(QStringLiteral("VARCHAR:4")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CodeID FROM sr_SourceItem WHERE FieldName = 'A2520'")),
              QVariant(QStringLiteral("CC")));

    // Exactly the two merit sort orders, one of them active.
    QSqlQuery orders =
        c.query(QStringLiteral("SELECT IDNum, Cont, orderItem, state FROM PY_SetOrder ORDER BY IDNum"));
    // Reading values from a query that is not on a row gives empty results, so the test stops here
    // if the row is missing.
    ASSERT_TRUE(orders.next());
    EXPECT_EQ(orders.value(0).toInt(), 1);
    EXPECT_EQ(orders.value(1).toString(), QStringLiteral("按学科、学段、评号排序"));
    // The sort text is compared character by character, including its leading space. The two
    // orders hold the same three columns with the first two swapped.
    EXPECT_EQ(orders.value(2).toString(), QStringLiteral(" sss.spell desc,a001.a0164 desc,a001.b0110"));
    EXPECT_EQ(orders.value(3).toString(), QStringLiteral("1"));
    ASSERT_TRUE(orders.next());
    EXPECT_EQ(orders.value(0).toInt(), 2);
    EXPECT_EQ(orders.value(1).toString(), QStringLiteral("按学段、学科、评号排序"));
    EXPECT_EQ(orders.value(2).toString(), QStringLiteral(" a001.a0164 desc,sss.spell desc,a001.b0110"));
    EXPECT_EQ(orders.value(3).toString(), QStringLiteral("0"));
    EXPECT_FALSE(orders.next());

    // The applicant's account: one row "1", the user name in capitals.
    QSqlQuery account =
        c.query(QStringLiteral("SELECT userid, password FROM SysUserID WHERE OperationID = '1'"));
    ASSERT_TRUE(account.next());
    // Needed beside the next check, since an empty name equals its own capitals and would pass it.
    EXPECT_FALSE(account.value(0).toString().isEmpty());
    EXPECT_EQ(account.value(0).toString(), account.value(0).toString().toUpper());
    EXPECT_FALSE(account.next());
}

TEST_P(SeedDataTest, grid_columns_in_field_order_match_the_grid_headings)
{
    auto t = test::TestDatabase::withSchema(engine());
    auto& c = t->connection();
    struct Grid
    {
        const char* type;
        const char* set;
        const char* fields;
    };
    // The grids bind column n to the n-th field in FieldName order.
    const Grid grids[] = {
        {"A001", "A002", "C0201 C0202 C0203 C0204"},
        {"A001", "A004", "C0401 C0402 C0403 C0404 C0405 C0406"},
        {"A002", "A005", "C0501 C0502 C0503 C0504 C0505"},
        {"A002", "A006", "C0601 C0602 C0603 C0604"},
        {"A001", "A007", "C0701 C0702 C0703 C0704"},
        {"A002", "A025", "A2510 A2520"},
    };
    for (const Grid& g : grids) {
        // The names are joined and compared as a whole, so a missing, additional or misplaced
        // field fails. An extra "A2515" in the last grid, for instance, would push A2520 from the
        // second column to the third.
        QStringList found;
        QSqlQuery q =
            c.query(QStringLiteral("SELECT FieldName FROM sr_BuiltItem WHERE TypeID = ? AND SetID = ? "
                                   "ORDER BY FieldName"),
                    {QLatin1String(g.type), QLatin1String(g.set)});
        while (q.next())
            found << q.value(0).toString();
        EXPECT_EQ(found.join(QLatin1Char(' ')), QLatin1String(g.fields)) << g.type << " " << g.set;
    }
    // The judges' grid takes its headings from the window, in this order.
    QStringList headings;
    // Descriptions come in FieldName order, the same order that decides the columns, so each
    // heading stands over its own data.
    QSqlQuery q = c.query(QStringLiteral(
        "SELECT s.Description FROM sr_BuiltItem b INNER JOIN sr_SourceItem s ON b.SetID = s.SetID "
        "AND b.FieldName = s.FieldName WHERE b.TypeID = 'A003' AND b.SetID = 'A011' ORDER BY b.FieldName"));
    while (q.next())
        headings << q.value(0).toString();
    EXPECT_EQ(headings,
              (QStringList{QStringLiteral("年度"), QStringLiteral("工作情况"), QStringLiteral("受限情况")}));
}

TEST_P(SeedDataTest, demo_data_gives_every_window_consistent_rows)
{
    auto t = test::TestDatabase::withSchema(engine(), /*demo=*/true);
    auto& c = t->connection();
    const auto trees = codeTrees(c);
    // Accepts only capital hexadecimal digits in groups of 8-4-4-4-12, without braces. QUuid's
    // default text form, with braces and small letters, would not match.
    const QRegularExpression guid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));

    // Unit trees: a child's code begins with its parent's; the personal unit "666" is there.
    for (const char* units : {"sr_PS_Department", "sr_Py_Department"}) {
        // Holds the units read so far. Sorting by Code puts "01" before "0101", so a parent is
        // already in the set when its child arrives and one pass is enough. A unit is added after
        // its check and therefore cannot pass as its own parent.
        QSet<QString> codes;
        QSqlQuery q = c.query(
            QStringLiteral("SELECT Code, PPtr, CodeID FROM %1 ORDER BY Code").arg(QLatin1String(units)));
        while (q.next()) {
            const QString code = q.value(0).toString();
            const QString parent = q.value(1).toString();
            EXPECT_EQ(q.value(2).toString(), QStringLiteral("UN"));
            EXPECT_TRUE(parent == QLatin1String("UN") || (codes.contains(parent) && code.startsWith(parent)))
                << units << " " << code.toStdString();
            codes << code;
        }
        EXPECT_TRUE(codes.contains(QStringLiteral("666"))) << units;
        EXPECT_GE(codes.size(), 5) << units;
    }

    // Persons of each type: well-formed rows in existing units; the personal database's person
    // (unit "666") comes first, as the applicant editors read the first row.
    for (const char* type : {"A001", "A002", "A003"}) {
        const QString persons = QStringLiteral("A001") + QLatin1String(type);
        // The LEFT JOIN keeps a person whose unit is unknown, with u.Code NULL, so that the person
        // fails below instead of dropping out of the result. Ordering by RID decides which person
        // counts as the first.
        QSqlQuery q =
            c.query(QStringLiteral("SELECT p.A0100, p.id, p.Status, p.B0110, u.Code FROM %1 p "
                                   "LEFT JOIN sr_Py_Department u ON u.Code = p.B0110 ORDER BY p.RID")
                        .arg(persons));
        int n = 0;
        while (q.next()) {
            ++n;
            EXPECT_TRUE(guid.match(q.value(0).toString()).hasMatch()) << q.value(0).toString().toStdString();
            EXPECT_EQ(q.value(1).toInt(), 100);
            EXPECT_EQ(q.value(2).toString(), QStringLiteral("1000000000"));
            EXPECT_FALSE(q.value(4).isNull()) << "unit " << q.value(3).toString().toStdString();
            // Only A001 and A002 must start with unit "666"; persons of type A003 are exempt.
            if (n == 1 && QLatin1String(type) != QLatin1String("A003")) {
                EXPECT_EQ(q.value(3).toString(), QStringLiteral("666")) << type;
            }
        }
        EXPECT_GE(n, 3) << type;
    }

    // Every row of every set belongs to a person of its type, and every stored code is a leaf of its set,
    // but for the demo applicants' sixth appraisal row, whose result code its set lacks on purpose,
    // and one title applicant's region code (the person lists show such a code empty).
    const QSet<QString> strayOnPurpose{QStringLiteral("A025A001.A2520=09"),
                                       QStringLiteral("A025A002.A2520=09"),
                                       QStringLiteral("A001A001.C0101=9999")};
    // Counts the code values looked at, the exempted ones included, to prove at the end that the
    // nested loops really had data.
    int checked = 0;
    for (const QVariantList& setRow :
         test::allRows(c, QStringLiteral("SELECT SetID, TypeID FROM sr_BuiltCollect"))) {
        const QString set = setRow.at(0).toString();
        const QString type = setRow.at(1).toString();
        // A table is named by its set followed by its type: set "A025" and type "A001" give
        // "A025A001". Names cannot be bound as query parameters, which is why they are put into
        // the SQL text with arg().
        const QString table = set + type;
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM %1 r LEFT JOIN A001%2 p ON p.A0100 = r.A0100 "
                                          "WHERE p.RID IS NULL")
                               .arg(table, type))
                      .toInt(),
                  0)
            << table.toStdString();
        for (const QVariantList& coded : test::allRows(
                 c,
                 QStringLiteral("SELECT FieldName, CodeID FROM sr_BuiltItem WHERE SetID = ? AND TypeID = ? "
                                "AND CodeID IS NOT NULL"),
                 {set, type})) {
            const QString field = coded.at(0).toString();
            // at() throws for a set without codes, which fails the test rather than treating the
            // set as empty.
            const auto& codes = trees.at(coded.at(1).toString().toUpper());
            // NULL means that nothing was chosen and is skipped. An empty string is not skipped
            // and must be a code of the set like any other value.
            for (const QVariantList& value : test::allRows(
                     c, QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL").arg(field, table))) {
                ++checked;
                const QString code = value.at(0).toString();
                // The key is built as table.field=code, for example "A025A001.A2520=09". The
                // exemption allows these rows but does not demand that they exist.
                if (strayOnPurpose.contains(table + QLatin1Char('.') + field + QLatin1Char('=') + code))
                    continue;
                // Being in the set is not enough: where "01" and "0101" both exist, a stored "01"
                // fails because it is a group and not a final choice.
                EXPECT_TRUE(codes.count(code) && !hasChildren(codes, code))
                    << table.toStdString() << "." << field.toStdString() << " = " << code.toStdString();
            }
        }
    }
    EXPECT_GT(checked, 200);
    // The ownership check above also passes for empty tables, so these sets are asked for rows
    // explicitly.
    EXPECT_GT(c.scalar(QStringLiteral("SELECT count(*) FROM A011A003")).toInt(), 0);
    EXPECT_GT(c.scalar(QStringLiteral("SELECT count(*) FROM A013A002")).toInt(), 0);
    EXPECT_FALSE(c.scalar(QStringLiteral("SELECT A0801 FROM A008A001")).toByteArray().isEmpty());
}

// TEST_P bodies run only for a fixture that is instantiated with parameters, which this line
// provides.
ZCPS_ON_BOTH_ENGINES(SeedDataTest);
