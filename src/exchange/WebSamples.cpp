/*
 * Writes three small databases with fixed content into one folder, two from the program's own
 * template and one with a single handmade table. Each writer opens its own connection and fills
 * the file inside one transaction, with the commit as the last step. All three draw on
 * kApplicants, so the same person ids turn up in each file and their rows can be matched across
 * them.
 */
#include "exchange/WebSamples.h"

#include "db/Connection.h"
#include "db/Transaction.h"
#include "exchange/ExchangeMarker.h"
#include "schema/DatabaseMaker.h"

#include <QDir>
#include <QFile>
#include <utility>
#include <vector>

namespace zcps::exchange {

namespace {

using Row = std::vector<std::pair<const char*, QVariant>>;

// Builds one INSERT with bound values: the pairs code and Description give "(code,Description)
// VALUES (?,?)" and two values. Table and column names go into the text as they are, so pass only
// fixed identifiers. The row needs at least one pair, since an empty column list is not valid SQL.
void insert(db::Connection& c, const QString& table, const Row& row)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    // The three lists grow together, which keeps the nth mark, column and value in step.
    for (const auto& [name, value] : row) {
        names.append(QLatin1String(name));
        marks.append(QStringLiteral("?"));
        values.append(value);
    }
    c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
              values);
}

// The demo's title applicants (unit, id, name).
struct Applicant
{
    const char* unit;
    const char* id;
    const char* name;
};
// The order counts: writeWebData pairs these entries with its grades by index, and
// writeOutsideDatabase takes the first two.
const Applicant kApplicants[] = {
    {"0101", "2E73FADC-2471-53C7-8F71-60EFE12641A5", "张志强"},
    {"0101", "919745CE-C648-5A9B-8AAE-D9B76F4B0F7A", "王丽"},
    {"0102", "BBB5AC91-AB55-542F-9140-1D6D697C27F5", "李明"},
};

void writeWebData(const QString& path)
{
    schema::DatabaseMaker::createFile(path, schema::DatabaseMaker::Content::Template, true);
    db::Connection c;
    c.open(path);
    db::Transaction tx(c);
    // Without IF NOT EXISTS this throws if the template ever gets a table of the same name.
    c.execute(QStringLiteral("CREATE TABLE sr_department (RID INTEGER PRIMARY KEY, code TEXT COLLATE NOCASE, "
                             "Description TEXT COLLATE NOCASE)"));
    insert(c, QStringLiteral("sr_department"), {{"code", "W01"}, {"Description", "临朐县实验中学（网报）"}});
    insert(c, QStringLiteral("sr_department"), {{"code", "W02"}, {"Description", "临朐县城关小学（网报）"}});
    insert(c, QStringLiteral("sr_department"), {{"code", "W03"}, {"Description", "临朐县东城中学（网报）"}});

    // Merit persons of the web side: 30-character ids, values with the blanks the web forms leave.
    struct Merit
    {
        const char* unit;
        int number;
        const char* name;
        QVariant order;
    };
    // The blank after the first name, the one before the second and the null order are part of the
    // sample, so tidying them would change what a receive has to cope with.
    const Merit merits[] = {
        {"W01", 1, "马晓红 ", 1},
        {"W01", 2, " 刘建国", QVariant()},
        {"W02", 3, "宋佳", 1},
    };
    for (const Merit& m : merits) {
        // "WEB" and the number padded to 27 digits make 30 characters: number 1 becomes "WEB", 26
        // zeros and "1".
        const QString id = QStringLiteral("WEB%1").arg(m.number, 27, 10, QLatin1Char('0'));
        insert(c, QStringLiteral("A001A002"),
               {{"B0110", m.unit},
                {"A0100", id},
                {"id", 100},
                {"OrderID", m.order},
                {"A0101", m.name},
                {"A0107", "2"},
                {"A0164", "0502"}});
        insert(c, QStringLiteral("A004A002"),
               {{"B0110", m.unit},
                {"A0100", id},
                {"id", 100},
                {"OrderID", m.order},
                {"C0403", "七年级语文（两个班）"},
                {"C0404", 92}});
        // The order here is 1 for each person, so the null order of number 2 reaches only the two
        // tables above.
        insert(c, QStringLiteral("A013A002"),
               {{"B0110", m.unit}, {"A0100", id}, {"id", 100}, {"OrderID", 1}, {"A1301", "04"}});
    }
    // The paper grades the web side gave the title applicants.
    const char* grades[] = {"01", "02", "01"};
    // The bound must fit both arrays. At i = 1 the second applicant gets OrderID 2 and grade "02",
    // under web unit W03 instead of the applicant's own unit.
    for (int i = 0; i < 3; ++i)
        insert(c, QStringLiteral("A001A001"),
               {{"B0110", "W03"},
                {"A0100", kApplicants[i].id},
                {"id", 100},
                {"OrderID", i + 1},
                {"A0101", kApplicants[i].name},
                {"C0127", grades[i]}});
    ExchangeMarker::write(c, QString::fromLatin1(ExchangeMarker::kBsData), QStringLiteral("A002"));
    tx.commit();
}

void writeUpdateData(const QString& path)
{
    schema::DatabaseMaker::createFile(path, schema::DatabaseMaker::Content::Template, true);
    db::Connection c;
    c.open(path);
    db::Transaction tx(c);
    int order = 0;
    // Here the applicants keep their own units and all have grade "01", so the second one differs
    // from the web-side file, which says "02".
    for (const Applicant& a : kApplicants)
        insert(c, QStringLiteral("A001A001"),
               {{"B0110", a.unit},
                {"A0100", a.id},
                {"id", 100},
                {"OrderID", ++order},
                {"A0101", a.name},
                {"C0127", "01"}});
    ExchangeMarker::write(c, QString::fromLatin1(ExchangeMarker::kCsData), QStringLiteral("A001"));
    tx.commit();
}

// Not one of ours: a personnel table of its own shape, with no surrogate key.
void writeOutsideDatabase(const QString& path)
{
    // A table left by an earlier run would make the CREATE TABLE below fail. The result is ignored
    // because on a first run there is no file to remove.
    QFile::remove(path);
    db::Connection c;
    c.open(path, {}, 20, true);
    db::Transaction tx(c);
    c.execute(QStringLiteral("CREATE TABLE A001A001 (A0100 TEXT, B0110 TEXT, id INTEGER, A0101 TEXT, "
                             "C0127 TEXT, Memo TEXT)"));
    // Both rows carry id 1, so only A0100 tells the two persons apart. C0127 and Memo are not
    // given and stay null.
    insert(c, QStringLiteral("A001A001"),
           {{"A0100", kApplicants[0].id}, {"B0110", "0101"}, {"id", 1}, {"A0101", kApplicants[0].name}});
    insert(c, QStringLiteral("A001A001"),
           {{"A0100", kApplicants[1].id}, {"B0110", "0101"}, {"id", 1}, {"A0101", kApplicants[1].name}});
    tx.commit();
}

} // namespace

void writeWebSamples(const QString& folder)
{
    // mkpath also succeeds when the folder is already there, so the samples can be written again.
    QDir().mkpath(folder);
    const QDir dir(folder);
    writeWebData(dir.filePath(QStringLiteral("网上申报数据.mdb")));
    writeUpdateData(dir.filePath(QStringLiteral("更新数据.mdb")));
    writeOutsideDatabase(dir.filePath(QStringLiteral("Olvenar2000.mdb")));
}

} // namespace zcps::exchange
