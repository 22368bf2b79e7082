/*
 * Sends persons from one database and receives them into another on a different engine, then
 * compares the two sides. The shared helper writes the package, reads its header, extracts it and
 * lets the receiver import it under a chosen unit. The tests then check unit codes, person ids and
 * row counts per table. With two person types the ids must change, with one type they must stay.
 */
#include "app/Session.h"
#include "exchange/Cls_Trans_Incept.h"
#include "exchange/Cls_Trans_Send.h"
#include "exchange/DataPackage.h"
#include "schema/DatabaseMaker.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <utility>

using namespace zcps;

namespace {

// Sender and receiver on different engines: a package must not depend on where it was made.
using Pairing = std::pair<db::Engine, db::Engine>;

// The parameter names the sender's engine first and the receiver's second. Each side has its own
// session and demo database, so nothing passes between them except the package file.
class SummaryRoundTrip : public ::testing::TestWithParam<Pairing>
{
protected:
    void SetUp() override
    {
        // Both pairings have a Postgres side, so without a server neither can run. The skip leaves
        // SetUp before a database is made.
        if (test::postgresServer().isEmpty())
            GTEST_SKIP() << "no test server configured (ZCPS_TEST_PG)";
        m_sender = test::TestDatabase::withSchema(GetParam().first, true);
        m_receiver = test::TestDatabase::withSchema(GetParam().second, true);
        m_senderSession.MainConnection.open(m_sender->dataSource(), m_sender->dbName());
        m_receiverSession.MainConnection.open(m_receiver->dataSource(), m_receiver->dbName());
        // The sender needs this template file in the program folder before SendPackage is called.
        schema::DatabaseMaker::createFile(
            QDir(test::programFolder()).filePath(QStringLiteral("SendData/Data.mdb")),
            schema::DatabaseMaker::Content::Template, true);
    }

    db::Connection& sender() { return m_senderSession.MainConnection; }
    db::Connection& receiver() { return m_receiverSession.MainConnection; }

    // Sends the unit's persons of the type list and receives the package under `under`; returns
    // the header counts.
    QStringList sendAndReceive(const QString& typeList, const QString& unit, const QString& under)
    {
        const QString target = QDir(test::programFolder()).filePath(QStringLiteral("package.JYK"));
        // A comma in the type list means two types. The flag selects the package description here
        // and is handed to ReceiveCollectData below, so both sides agree on the kind of package.
        const bool two = typeList.contains(QLatin1Char(','));
        {
            // The inner block ends the writer and its scripted ui before the receiving side
            // creates its own.
            test::ScriptedUi ui;
            exchange::Cls_Trans_Send writer(m_senderSession);
            writer.UPersTypeDes =
                two ? QStringLiteral("评优、评委汇总上报数据") : QStringLiteral("评优参评人员汇总上报数据");
            writer.UDwName = QStringLiteral("临朐县第一中学");
            EXPECT_TRUE(writer.SendPackage(typeList, unit, target));
        }
        zip::BrellinZip zip;
        const auto header = exchange::DataPackage::ReadHeader(zip, target);
        EXPECT_TRUE(header.has_value());
        // Extraction has to come before the reader is built, since the reader is given the path of
        // the member inside this folder.
        EXPECT_EQ(
            exchange::DataPackage::CheckAndExtract(zip, target, m_folder.path(), QStringLiteral("BrellinJQ")),
            exchange::DataPackage::kExtracted);
        test::ScriptedUi ui;
        exchange::Cls_Trans_Incept reader(
            m_receiverSession,
            QDir(m_folder.path()).filePath(QLatin1String(exchange::DataPackage::kMemberName)));
        // Types and target unit are set before the connection is opened and the import started.
        reader.setTypeID(typeList);
        reader.setDwNo(under);
        EXPECT_TRUE(reader.ConDB());
        EXPECT_TRUE(reader.ReceiveCollectData(two));
        // A header that could not be read gives an empty list, so the callers' checks on the
        // counts fail instead of reading a missing value.
        return header ? header->counts() : QStringList();
    }

    // Appends "%" to the unit, so "0101" also matches "010102". The values are sorted here and not
    // in SQL, because the two engines may order text differently.
    static QStringList column(db::Connection& c, const QString& sql, const QString& unit)
    {
        QStringList values;
        for (const QVariantList& row : test::allRows(c, sql, {QString(unit + QLatin1Char('%'))}))
            values << row.at(0).toString();
        values.sort();
        return values;
    }

    // Counts the unit and the units below it: "0107" takes in rows of "010701" as well.
    static qint64 rowsUnder(db::Connection& c, const QString& table, const QString& unit)
    {
        return c
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE B0110 LIKE ?"),
                    {QString(unit + QLatin1Char('%'))})
            .toLongLong();
    }

    // Members are destroyed in reverse order, so the sessions with their connections go before the
    // databases they were opened on.
    std::unique_ptr<test::TestDatabase> m_sender;
    std::unique_ptr<test::TestDatabase> m_receiver;
    Session m_senderSession;
    Session m_receiverSession;
    QTemporaryDir m_folder;
};

} // namespace

// Sends "A002,A003" from unit 0101 to 0107 and checks each type in turn. The counts cover whatever
// the receiver holds under 0107, so they match only if its demo data has no such persons there
// beforehand.
TEST_P(SummaryRoundTrip, a_two_type_package_arrives_whole_under_another_unit_with_new_ids)
{
    const QString unit = QStringLiteral("0101");
    const QString under = QStringLiteral("0107");
    const QStringList counts = sendAndReceive(QStringLiteral("A002,A003"), unit, under);

    // The unit subtree reappears below the chosen unit, its codes mapped.
    EXPECT_EQ(
        column(receiver(), QStringLiteral("SELECT Code FROM sr_Py_Department WHERE Code LIKE ?"), under),
        (QStringList{QStringLiteral("0107"), QStringLiteral("010701"), QStringLiteral("010702")}));

    const QStringList types{QStringLiteral("A002"), QStringLiteral("A003")};
    // Stops the test here on a wrong size, because the loop indexes the counts by type.
    ASSERT_EQ(counts.size(), 2);
    for (int t = 0; t < 2; ++t) {
        const QString& type = types.at(t);
        SCOPED_TRACE(type.toStdString());
        const QStringList sentIds = column(
            sender(), QStringLiteral("SELECT A0100 FROM A001") + type + QStringLiteral(" WHERE B0110 LIKE ?"),
            unit);
        const QStringList newIds = column(
            receiver(),
            QStringLiteral("SELECT A0100 FROM A001") + type + QStringLiteral(" WHERE B0110 LIKE ?"), under);
        EXPECT_EQ(counts.at(t), QString::number(newIds.size()));
        EXPECT_EQ(newIds.size(), sentIds.size());
        const QSet<QString> received(newIds.begin(), newIds.end());
        // No id of the sender may turn up among the receiver's ids for this unit, not even for a
        // different person.
        for (const QString& id : sentIds)
            EXPECT_FALSE(received.contains(id)) << "kept its id: " << id.toStdString();

        for (const QVariantList& set : test::allRows(
                 sender(), QStringLiteral("SELECT SetID FROM sr_BuiltCollect WHERE TypeID = ?"), {type})) {
            // Set and type form the table name: set "A013" and type "A002" give "A013A002". The
            // set list comes from the sender's catalogue, so a set lost on the way shows up as a
            // failure.
            const QString table = set.at(0).toString() + type;
            EXPECT_EQ(rowsUnder(receiver(), table, under), rowsUnder(sender(), table, unit))
                << table.toStdString();
            // Every row of a sent person carries that person's one new id.
            for (const QString& id : column(receiver(),
                                            QStringLiteral("SELECT DISTINCT A0100 FROM ") + table +
                                                QStringLiteral(" WHERE B0110 LIKE ?"),
                                            under))
                EXPECT_TRUE(received.contains(id)) << table.toStdString() << " " << id.toStdString();
        }
    }
    // The merit applicant of the second level: her honour title row follows her.
    const auto moved =
        test::allRows(receiver(), QStringLiteral("SELECT a.A0100, t.A1301 FROM A001A002 a JOIN A013A002 t "
                                                 "ON t.A0100 = a.A0100 WHERE a.B0110 = '010701'"));
    // The join finds a row only when both tables received the same new id. One match means that
    // the title row still belongs to its person.
    EXPECT_EQ(moved.size(), 1u);
}

// With a single type the ids themselves are compared, not just their number. Both lists come
// sorted from the same helper, so they can be matched by position although the engines differ.
TEST_P(SummaryRoundTrip, a_one_type_package_keeps_every_id)
{
    const QString unit = QStringLiteral("0101");
    const QString under = QStringLiteral("0107");
    const QStringList counts = sendAndReceive(QStringLiteral("A002"), unit, under);
    const QStringList sentIds =
        column(sender(), QStringLiteral("SELECT A0100 FROM A001A002 WHERE B0110 LIKE ?"), unit);
    EXPECT_EQ(column(receiver(), QStringLiteral("SELECT A0100 FROM A001A002 WHERE B0110 LIKE ?"), under),
              sentIds);
    EXPECT_EQ(counts, QStringList{QString::number(sentIds.size())});
    EXPECT_EQ(rowsUnder(receiver(), QStringLiteral("A013A002"), under),
              rowsUnder(sender(), QStringLiteral("A013A002"), unit));
}

// Covers both directions between the engines.
INSTANTIATE_TEST_SUITE_P(Pairings, SummaryRoundTrip,
                         ::testing::Values(Pairing{db::Engine::Sqlite, db::Engine::Postgres},
                                           Pairing{db::Engine::Postgres, db::Engine::Sqlite}),
                         [](const ::testing::TestParamInfo<Pairing>& info) {
                             // The sender's engine alone tells these two pairings apart. A further
                             // pairing with the same sender would get the same name, and
                             // GoogleTest demands unique ones.
                             return std::string(info.param.first == db::Engine::Sqlite ? "SqliteToPostgres"
                                                                                       : "PostgresToSqlite");
                         });
