/*
 * Gives each test a database of its own, filled with two applicants whose rows are alike apart
 * from their side. SetUp creates the database for the engine under test and then seeds it, so
 * derived tests can use the connection and the two identifiers at once. The rows are uneven on
 * purpose of the checks: padded text, missing columns, a row with nothing but its key, and a code
 * without an entry.
 */
#pragma once

#include "TestDatabase.h"

#include <memory>
#include <QDate>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace zcps::test {

// A database with the schema and two applicants: a merit one (kMerit, person type A002) and a
// title one (kTitle, A001), with rows in the sets the summary markers read.
class SummaryFixture : public EngineTest
{
protected:
    static inline const QString kMerit = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    static inline const QString kTitle = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3302");

    // A skip in the base SetUp returns from that function alone, so it is asked for here. In that
    // case m_db stays null and connection() must not be called.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        m_db = TestDatabase::withSchema(engine());
        seed();
    }

    db::Connection& connection() { return m_db->connection(); }

    void insert(const QString& table, const std::vector<std::pair<const char*, QVariant>>& values)
    {
        insertRow(connection(), table, values);
    }

    void seed()
    {
        // Both tables know unit 0101 under different names, so a lookup in the wrong side's table
        // shows in the result.
        insert(QStringLiteral("sr_Py_Department"),
               {{"CodeID", "UN"}, {"Code", "0101"}, {"Description", "临朐县第一中学"}, {"PPtr", "UN"}});
        insert(QStringLiteral("sr_PS_Department"),
               {{"CodeID", "UN"}, {"Code", "0101"}, {"Description", "临朐县第二中学"}, {"PPtr", "UN"}});
        // The person type is also the table suffix: for A002 the basic row goes to A001A002, for
        // A001 to A001A001.
        for (const QString& type : {QStringLiteral("A002"), QStringLiteral("A001")}) {
            const QString person = type == QLatin1String("A002") ? kMerit : kTitle;
            // C0112 is padded with blanks to show whether they are trimmed, and C0108 holds a
            // code, not its text.
            std::vector<std::pair<const char*, QVariant>> basic{
                {"B0110", "0101"},
                {"A0100", person},
                {"id", 100},
                {"A0101", "张三"},
                {"A0107", "2"},
                {"A0111", QDate(1979, 5, 16)},
                {"C0108", "21"},
                {"C0110", QDate(2001, 9, 1)},
                {"C0112", "  曲阜师范大学 "},
                {"C0117", "山东师范大学"},
                {"C0118", 22},
                {"C0121", "20023707242000264"},
            };
            // The two sides differ in one column of the basic set, each with a code of its own.
            if (type == QLatin1String("A002"))
                basic.emplace_back("C0130", "1");
            else
                basic.emplace_back("C0139", "02");
            insert(QStringLiteral("A001") + type, basic);

            insert(QStringLiteral("A002") + type, {{"A0100", person},
                                                   {"C0201", QDate(2001, 9, 1)},
                                                   {"C0202", QDate(2003, 7, 1)},
                                                   {"C0203", " 北京 "},
                                                   {"C0204", "骨干教师培训"}});
            // A second row without an end date or a place, so those columns are null.
            insert(QStringLiteral("A002") + type,
                   {{"A0100", person}, {"C0201", QDate(2004, 9, 1)}, {"C0204", "进修"}});

            insert(QStringLiteral("A004") + type, {{"A0100", person},
                                                   {"C0401", QDate(2015, 9, 1)},
                                                   {"C0402", QDate(2016, 7, 1)},
                                                   {"C0403", "七年级数学"},
                                                   {"C0404", 94}});
            // From full to bare: the row above has all its columns, this one lacks the end date
            // and C0404, and the next has just the key.
            insert(QStringLiteral("A004") + type,
                   {{"A0100", person}, {"C0401", QDate(2016, 9, 1)}, {"C0403", "八年级数学"}});
            insert(QStringLiteral("A004") + type, {{"A0100", person}});

            // A single row, so a marker asking for row 2 of this set finds nothing.
            insert(QStringLiteral("A025") + type, {{"A0100", person}, {"A2510", "2019"}, {"A2520", "01"}});
        }
        // Merit person only; the title person has no rows of this set.
        insert(QStringLiteral("A013A002"), {{"A0100", kMerit}, {"A1301", "01"}});
        insert(QStringLiteral("A013A002"), {{"A0100", kMerit}, {"A1301", "99"}}); // not in the code set
    }

    // Null until SetUp has passed the skip check; released with the fixture after each test.
    std::unique_ptr<TestDatabase> m_db;
};

} // namespace zcps::test
