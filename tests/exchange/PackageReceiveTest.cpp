/*
 * Receives packages into the session's main database and checks which rows arrive, move or vanish.
 * A test fills the main database, builds a package in a PackageFile and calls receive, which sets
 * types and unit on a Cls_Trans_Incept, connects it and starts a summary or a personal receive.
 * Results are read back with column(), and snapshot() compares the whole database where nothing
 * may change. The summary tests share the units and persons of fillMain and fillSummary, so a
 * changed row there shifts expected values in several of them.
 */
#include "db/Dates.h"
#include "exchange/Cls_Trans_Incept.h"
#include "exchange/DataPackage.h"
#include "exchange/SamplePackages.h"
#include "ReceiveFixture.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "zip/BrellinZip.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDir>

using namespace zcps;
using exchange::Cls_Trans_Incept;
using test::column;
using test::PackageFile;

namespace {

using test::named;
using test::setRow;
using test::unitRow;

class PackageReceive : public test::SessionTest
{
protected:
    db::Connection& main() { return m_session.MainConnection; }

    // A county office: 01 over 0105 (with an old unit 010501 and its person) and 0106.
    void fillMain()
    {
        // A unit's code is its parent's code with more digits behind it, and the third value names
        // the parent, "UN" at the top. The contact person of 0105 is there to be overwritten.
        for (const QVariantMap& u :
             {unitRow("01", "教育局", "UN"), unitRow("0105", "城关中心小学", "01", "旧联系人"),
              unitRow("010501", "旧分校", "0105"), unitRow("0106", "蒋峪小学", "01")})
            test::insertRow(main(), QStringLiteral("sr_Py_Department"), u);
        // The arguments are unit, person id, row id and fields. OLD sits below 0105 and OLDJ at
        // it, so both lie in the subtree that is replaced; KEEP belongs to the sibling 0106 and
        // must survive a receive into 0105.
        test::insertRow(main(), QStringLiteral("A001A002"), setRow("010501", "OLD", 100, named("旧人")));
        test::insertRow(main(), QStringLiteral("A001A002"), setRow("0106", "KEEP", 100, named("留下")));
        test::insertRow(main(), QStringLiteral("A001A003"), setRow("0105", "OLDJ", 100, named("旧评委")));
    }

    // A summary package of another county whose codes are one digit wide at the top.
    void fillSummary(PackageFile& p, bool judges)
    {
        // This unit takes the place of the chosen one. Its contact data is carried over, its name
        // is not.
        QVariantMap top = unitRow("3", "外县教育局", "UN", "新联系人");
        top.insert(QStringLiteral("LinkTelephone"), QStringLiteral("0536-1"));
        top.insert(QStringLiteral("LinkCombinedSet"), QStringLiteral("139"));
        // Codes of 1, 3 and 5 digits, against 2, 4 and 6 in the main database, so they must be
        // rebuilt. Unit 399 names a parent, 38, that the package does not hold.
        for (const QVariantMap& u : {top, unitRow("301", "外县一中", "3"),
                                     unitRow("30101", "一中分校", "301"), unitRow("399", "孤立单位", "38")})
            p.insert(QStringLiteral("sr_Py_Department"), u);
        // A person of a unit in the package, with a date before 1900 that has to be corrected.
        p.insert(QStringLiteral("A001A002"),
                 setRow("301", "X-OLD", 100,
                        named("张三", {{QStringLiteral("C0110"), QStringLiteral("1899-12-01")}})));
        // Unit 777 is not in the package, so this person has to be placed elsewhere. The date is
        // the earliest one that is kept.
        p.insert(QStringLiteral("A001A002"),
                 setRow("777", "Y-OLD", 100,
                        named("李四", {{QStringLiteral("C0110"), QStringLiteral("1900-01-01")}})));
        // The gaps in the row ids are deliberate: a receive that gives new ids also numbers the
        // rows afresh as 100, 200, 300.
        for (int id : {100, 300, 700})
            p.insert(
                QStringLiteral("A005A002"),
                setRow("301", "X-OLD", id, {{QStringLiteral("C0502"), QStringLiteral("成果%1").arg(id)}}));
        p.insert(QStringLiteral("A005A002"),
                 setRow("777", "Y-OLD", 500, {{QStringLiteral("C0502"), QStringLiteral("y")}}));
        // The row's one data field is empty, and such a row is expected to be dropped.
        p.insert(QStringLiteral("A004A002"),
                 setRow("301", "X-OLD", 100, {{QStringLiteral("C0403"), QStringLiteral("")}}));
        // The early date stands beside a filled field, so this row stays and its date is
        // corrected.
        p.insert(QStringLiteral("A002A002"), setRow("301", "X-OLD", 100,
                                                    {{QStringLiteral("C0202"), QStringLiteral("1899-06-01")},
                                                     {QStringLiteral("C0203"), QStringLiteral("北京")}}));
        if (judges) {
            p.insert(QStringLiteral("A001A003"), setRow("3", "J-OLD", 100, named("王五")));
            p.insert(QStringLiteral("A011A003"),
                     setRow("3", "J-OLD", 200, {{QStringLiteral("C1101"), QStringLiteral("评审")}}));
        }
    }

    bool receive(PackageFile& p, const QString& types, const QString& unitCode, bool summary)
    {
        Cls_Trans_Incept reader(m_session, p.path());
        // Set before the receive starts, or its messages would be lost. They are collected to be
        // compared word for word.
        reader.warn = [this](const QString& text) { m_warnings << text; };
        reader.setTypeID(types);
        // EXPECT instead of ASSERT, because a fatal assertion can only stand in a function
        // returning void.
        EXPECT_TRUE(reader.setDwNo(unitCode));
        EXPECT_TRUE(reader.ConDB());
        // The comma decides: "A002,A003" means two types, "A002" one.
        const bool twoTypes = types.contains(QLatin1Char(','));
        return summary ? reader.ReceiveCollectData(twoTypes) : reader.ReceivePersData(twoTypes);
    }

    // Grows over all receives of a test and is not cleared between them.
    QStringList m_warnings;
};

} // namespace

TEST_P(PackageReceive, two_type_package_lands_under_a_unit_of_another_code_width)
{
    fillMain();
    PackageFile p;
    fillSummary(p, /*judges=*/true);

    ASSERT_TRUE(receive(p, QStringLiteral("A002,A003"), QStringLiteral("0105"), true));

    // The chosen 0105 stands in for the package's top unit 3, and the remaining digits are
    // appended: 301 becomes 010501, and 30101 becomes 01050101. The orphan 399 becomes 010599
    // directly under 0105. The old 010501 is replaced, while 0105 keeps its name.
    EXPECT_EQ(column(main(),
                     QStringLiteral("SELECT Code || ':' || PPtr || ':' || Description FROM sr_Py_Department "
                                    "ORDER BY Code")),
              (QStringList{QStringLiteral("01:UN:教育局"), QStringLiteral("0105:01:城关中心小学"),
                           QStringLiteral("010501:0105:外县一中"), QStringLiteral("01050101:010501:一中分校"),
                           QStringLiteral("010599:0105:孤立单位"), QStringLiteral("0106:01:蒋峪小学")}));
    EXPECT_EQ(
        column(main(), QStringLiteral("SELECT LinkMan || '/' || LinkTelephone || '/' || LinkCombinedSet FROM "
                                      "sr_Py_Department WHERE Code = '0105'")),
        QStringList{QStringLiteral("新联系人/0536-1/139")});

    // The old persons of the subtree are gone, the sibling's stays; received persons get new ids,
    // one per person across all its sets, and a person of no package unit lands on the chosen unit.
    EXPECT_EQ(column(main(), QStringLiteral("SELECT A0101 || '@' || B0110 FROM A001A002 ORDER BY A0101")),
              (QStringList{QStringLiteral("张三@010501"), QStringLiteral("李四@0105"),
                           QStringLiteral("留下@0106")}));
    // Persons are found by name from here on, as the new ids cannot be known beforehand.
    const QString x =
        column(main(), QStringLiteral("SELECT A0100 FROM A001A002 WHERE A0101 = '张三'")).value(0);
    // 36 characters is the length of a UUID written with hyphens and without braces.
    EXPECT_EQ(x.size(), 36);
    // Filtering by the new id shows that the detail rows followed their person. Renumbering keeps
    // their order: 300 becomes 200 and 700 becomes 300, each with its own text.
    EXPECT_EQ(
        column(main(),
               QStringLiteral("SELECT CAST(id AS varchar(8)) || ':' || C0502 FROM A005A002 WHERE A0100 = ? "
                              "ORDER BY id"),
               {x}),
        (QStringList{QStringLiteral("100:成果100"), QStringLiteral("200:成果300"),
                     QStringLiteral("300:成果700")}));
    // Numbering starts again for each person, so the single row with id 500 becomes 100.
    EXPECT_EQ(column(main(), QStringLiteral("SELECT id FROM A005A002 WHERE B0110 = '0105'")),
              QStringList{QStringLiteral("100")});
    EXPECT_EQ(column(main(), QStringLiteral("SELECT count(*) FROM A004A002")),
              QStringList{QStringLiteral("0")});
    // The first 8 characters end at the colon, which cuts off the new id that follows it.
    EXPECT_EQ(column(main(), QStringLiteral("SELECT A0101 || '@' || B0110 || ':' || A0100 FROM A001A003"))
                  .value(0)
                  .left(8),
              QStringLiteral("王五@0105:"));
    EXPECT_EQ(column(main(), QStringLiteral("SELECT id FROM A011A003")), QStringList{QStringLiteral("100")});

    // Dates before 1900 become today, as their field type stores dates (these hold months).
    const QDate today = QDate::currentDate();
    // Both date fields hold months, so today's date is stored as the first day of the current
    // month.
    const QString firstOfMonth = dates::toStorage(QDate(today.year(), today.month(), 1));
    EXPECT_EQ(
        dates::formatDate(main().scalar(QStringLiteral("SELECT C0110 FROM A001A002 WHERE A0100 = ?"), {x})),
        firstOfMonth);
    // 1900-01-01 itself is kept: the limit includes that day.
    EXPECT_EQ(
        dates::formatDate(main().scalar(QStringLiteral("SELECT C0110 FROM A001A002 WHERE A0101 = '李四'"))),
        QStringLiteral("1900-01-01"));
    EXPECT_EQ(dates::formatDate(main().scalar(QStringLiteral("SELECT C0202 FROM A002A002"))), firstOfMonth);
    // One message for each corrected row, with the unit's name, the person and the data set; 李四
    // gets none. The list is compared before the second receive, which would add to it.
    EXPECT_EQ(m_warnings,
              (QStringList{
                  QStringLiteral("外县一中--张三个人信息中输入的日期有错误，已把错误日期改为当前日期！"),
                  QStringLiteral("外县一中--张三工作进修情况中输入日期有错误，已把错误日期改为当前日期！")}));

    // A second receive replaces the first: one copy, with new ids again.
    ASSERT_TRUE(receive(p, QStringLiteral("A002,A003"), QStringLiteral("0105"), true));
    // The subtree is cleared before the rows are inserted, so the names do not double.
    EXPECT_EQ(column(main(), QStringLiteral("SELECT A0101 FROM A001A002 ORDER BY A0101")),
              (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("留下")}));
    EXPECT_NE(column(main(), QStringLiteral("SELECT A0100 FROM A001A002 WHERE A0101 = '张三'")).value(0), x);
    // Three rows of one person and one of the other, as after the first receive.
    EXPECT_EQ(column(main(), QStringLiteral("SELECT count(*) FROM A005A002")),
              QStringList{QStringLiteral("4")});
    EXPECT_EQ(column(main(), QStringLiteral("SELECT count(*) FROM A001A003")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(column(main(), QStringLiteral("SELECT count(*) FROM sr_Py_Department")),
              QStringList{QStringLiteral("6")});
}

TEST_P(PackageReceive, one_type_package_keeps_its_ids_and_moves_its_persons)
{
    fillMain();
    // A judge in each of the two units that receive the package, so a wrong deletion in either
    // would show.
    test::insertRow(main(), QStringLiteral("A001A003"), setRow("0106", "J2", 100, named("蒋峪评委")));
    PackageFile p;
    fillSummary(p, /*judges=*/false);

    ASSERT_TRUE(receive(p, QStringLiteral("A002"), QStringLiteral("0105"), true));
    // With one type the package's person id is kept, so it can be searched for directly.
    EXPECT_EQ(column(main(), QStringLiteral("SELECT B0110 FROM A001A002 WHERE A0100 = 'X-OLD'")),
              QStringList{QStringLiteral("010501")});
    // The same package now goes to the sibling. As the ids are unchanged, the persons must leave
    // 0105 and not exist twice.
    ASSERT_TRUE(receive(p, QStringLiteral("A002"), QStringLiteral("0106"), true));

    // Unit 301 now becomes 010601, and the person of the unknown unit lands on 0106. OLD went with
    // the first receive and KEEP with the second, since each clears its own target subtree.
    EXPECT_EQ(column(main(), QStringLiteral("SELECT A0100 || '@' || B0110 FROM A001A002 ORDER BY A0100")),
              (QStringList{QStringLiteral("X-OLD@010601"), QStringLiteral("Y-OLD@0106")}));
    EXPECT_EQ(column(main(), QStringLiteral("SELECT DISTINCT B0110 FROM A005A002 ORDER BY B0110")),
              (QStringList{QStringLiteral("0106"), QStringLiteral("010601")}));
    // Judges are no part of such a package: none is deleted.
    EXPECT_EQ(column(main(), QStringLiteral("SELECT A0100 FROM A001A003 ORDER BY A0100")),
              (QStringList{QStringLiteral("J2"), QStringLiteral("OLDJ")}));
    // The package holds the same dates before 1900 as in the two-type test, but receiving one type
    // raises no message about them.
    EXPECT_TRUE(m_warnings.isEmpty());
}

TEST_P(PackageReceive, personal_packages_get_new_ids_and_the_next_order_number)
{
    // A row in another unit with order number 5. The next number continues from it, so the
    // counting is not done per unit.
    test::insertRow(main(), QStringLiteral("A001A002"),
                    setRow("0106", "EARLIER", 100, {{QStringLiteral("OrderID"), 5}}));
    PackageFile merit(QStringLiteral("merit/~Temp.mdb"));
    merit.insert(QStringLiteral("A001A002"), setRow("666", "P1", 100, named("周海燕")));
    merit.insert(QStringLiteral("A005A002"),
                 setRow("666", "P1", 300, {{QStringLiteral("C0502"), QStringLiteral("a")}}));

    ASSERT_TRUE(receive(merit, QStringLiteral("A002"), QStringLiteral("0105"), false));
    // Received twice on purpose: unlike a summary, a personal package is added, so the second copy
    // gets its own id and leaves the first in place.
    ASSERT_TRUE(receive(merit, QStringLiteral("A002"), QStringLiteral("0105"), false));
    const QStringList ids =
        column(main(), QStringLiteral("SELECT A0100 FROM A001A002 WHERE B0110 = '0105' ORDER BY OrderID"));
    ASSERT_EQ(ids.size(), 2);
    EXPECT_NE(ids.at(0), ids.at(1));
    // 5 is taken by the earlier person, so the two copies get 6 and 7.
    EXPECT_EQ(
        column(main(), QStringLiteral("SELECT OrderID FROM A001A002 WHERE B0110 = '0105' ORDER BY OrderID")),
        (QStringList{QStringLiteral("6"), QStringLiteral("7")}));
    // One detail row for each copy: the second receive neither replaced nor doubled the first
    // one's row.
    EXPECT_EQ(
        column(main(),
               QStringLiteral(
                   "SELECT A0100 || ':' || CAST(id AS varchar(8)) FROM A005A002 ORDER BY OrderID, A0100"))
            .size(),
        2);
    // The package's row id 300 becomes 100 in both copies, as the numbering is per person.
    EXPECT_EQ(column(main(), QStringLiteral("SELECT DISTINCT id FROM A005A002")),
              QStringList{QStringLiteral("100")});

    // A title applicant's package is tidied and received as a title applicant.
    PackageFile title(QStringLiteral("title/~Temp.mdb"));
    title.insert(QStringLiteral("A001A001"), setRow("666", "T1", 100, named("赵老师")));
    // Ids 200 and 900 are to become 100 and 200.
    for (int id : {200, 900})
        title.insert(QStringLiteral("A005A001"),
                     setRow("666", "T1", id, {{QStringLiteral("C0502"), QStringLiteral("t")}}));
    ASSERT_TRUE(receive(title, QStringLiteral("A001"), QStringLiteral("010203"), false));
    // The order number starts at 1, because A001A001 had no rows; the numbers used in A001A002 do
    // not count here.
    EXPECT_EQ(column(main(),
                     QStringLiteral(
                         "SELECT A0101 || '@' || B0110 || ':' || CAST(OrderID AS varchar(8)) FROM A001A001")),
              QStringList{QStringLiteral("赵老师@010203:1")});
    EXPECT_EQ(column(main(), QStringLiteral("SELECT id FROM A005A001 ORDER BY id")),
              (QStringList{QStringLiteral("100"), QStringLiteral("200")}));
    // The earlier person and the two copies: receiving the other type left this table alone.
    EXPECT_EQ(column(main(), QStringLiteral("SELECT count(*) FROM A001A002")),
              QStringList{QStringLiteral("3")});
}

TEST_P(PackageReceive, summary_package_without_units_is_refused_before_anything_changes)
{
    fillMain();
    PackageFile p;
    // A person but no unit rows, so there is nothing from which the package's unit codes could be
    // carried over.
    p.insert(QStringLiteral("A001A002"), setRow("301", "X-OLD", 100, named("张三")));
    const auto before = test::snapshot(main());
    // This refusal comes back as false, not as an exception.
    EXPECT_FALSE(receive(p, QStringLiteral("A002,A003"), QStringLiteral("0105"), true));
    EXPECT_EQ(test::snapshot(main()), before);
}

TEST_P(PackageReceive, failure_late_in_the_receive_leaves_the_main_database_as_it_was)
{
    fillMain();
    const struct
    {
        const char* what;
        bool serverOnly;
        // Both faults hit A011A003, a judge table that only the two-type receive reads, so earlier
        // tables may already have been written when it fails.
        const char* fault;
        // These are SQLSTATE codes: 42703 is an undefined column, 22003 a number out of range. The
        // value 1099511627776 is 2 to the power of 40, while a 32-bit integer ends at 2147483647.
        const char* code;
    } cases[] = {
        {"a column the main table lacks", false, "ALTER TABLE A011A003 ADD COLUMN Extra TEXT", "42703"},
        // SQLite holds any whole number; the server's integer column refuses it in the middle of COPY.
        {"a value the server refuses", true, "UPDATE A011A003 SET OrderID = 1099511627776", "22003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.serverOnly && engine() != db::Engine::Postgres)
            continue;
        // Built anew for each case, so that the fault of the first is not still in the second.
        PackageFile p;
        fillSummary(p, /*judges=*/true);
        p.db().execute(QString::fromLatin1(c.fault));
        // Taken after the package is damaged and right before the receive, so the comparison
        // covers the receive alone.
        const auto before = test::snapshot(main());
        try {
            receive(p, QStringLiteral("A002,A003"), QStringLiteral("0105"), true);
            ADD_FAILURE() << "received";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.code(), QLatin1String(c.code)) << e.text().toStdString();
        }
        // Checked before the snapshot: inside a transaction left open, the connection would read
        // its own uncommitted rows, and later work would join it.
        EXPECT_FALSE(main().inTransaction());
        EXPECT_EQ(test::snapshot(main()), before);
    }
}

TEST_P(PackageReceive, the_demo_samples_are_received_with_the_paper)
{
    const QString folder = QDir(test::programFolder()).filePath(QStringLiteral("samples"));
    // The packages are made by the program's own writer, so here writer and reader are tested
    // against each other.
    exchange::writeSamplePackages(folder);
    const struct
    {
        const char* file;
        const char* types;
        const char* basicTable;
    } samples[] = {{"职称参评人员数据.JYK", "A001", "A001A001"},
                   {"评优参评人员数据.JYK", "A002", "A001A002"}};
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.file);
        // Each sample gets its own folder, since both unpack to a file named ~Temp.mdb.
        const QString target = QDir(folder).filePath(QString::fromLatin1(sample.types));
        QDir().mkpath(target);
        zip::BrellinZip zip;
        const QString package = QDir(folder).filePath(QString::fromUtf8(sample.file));
        // The marker is asked for in lower case, so letter case is ignored on the caller's side
        // too.
        ASSERT_EQ(exchange::DataPackage::CheckAndExtract(zip, package, target, QStringLiteral("brellinjq")),
                  exchange::DataPackage::kExtracted);
        const auto header = exchange::DataPackage::ReadHeader(zip, package);
        // The header is tested for presence first, because the lines below dereference it.
        ASSERT_TRUE(header && header->isReceivable());
        EXPECT_EQ(header->count, QStringLiteral("1"));

        Cls_Trans_Incept reader(m_session, QDir(target).filePath(QStringLiteral("~Temp.mdb")));
        // The type comes from the package's header, not from the table above; the table's
        // basicTable then shows whether it led to the right place.
        reader.setTypeID(header->personType);
        reader.setDwNo(QStringLiteral("0101"));
        // Asserted here, as opening must have worked before anything can be received.
        ASSERT_TRUE(reader.ConDB());
        ASSERT_TRUE(reader.ReceivePersData(false));
        // Exactly one row, at the chosen unit: the person count in the header is 1 as well.
        EXPECT_EQ(
            column(main(), QStringLiteral("SELECT B0110 FROM %1").arg(QLatin1String(sample.basicTable))),
            QStringList{QStringLiteral("0101")});
    }
    // A missing or NULL text would count as 0, so this shows that the long text itself arrived and
    // not just its row.
    EXPECT_GT(main().scalar(QStringLiteral("SELECT length(A0801) FROM A008A001")).toInt(), 100);
}

// Each TEST_P above runs once per engine; the one case meant for the server alone skips itself on
// SQLite.
ZCPS_ON_BOTH_ENGINES(PackageReceive);
