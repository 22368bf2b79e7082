#pragma once

#include "TestDatabase.h"

#include <QDate>

namespace zcps::test {

// A session on a fresh database with one title applicant (kTitle) whose rows exercise the
// candidate sheet fill: appraisal years entered out of id order, an empty year, a code missing from
// its set, two-field rows with either half empty, and more paper rows than a list shows.
class CandidateFixture : public SessionTest
{
protected:
    static inline const QString kTitle = QStringLiteral("7D0C2A11-0000-4000-8000-000000000001");
    static inline const QString kMerit = QStringLiteral("7D0C2A11-0000-4000-8000-000000000002");
    static inline const QString kNobody = QStringLiteral("7D0C2A11-0000-4000-8000-0000000000FF");

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db::Connection& c = m_session.MainConnection;
        insertRow(c, QStringLiteral("sr_PS_Department"),
                  {{"CodeID", "UN"}, {"Code", "0101"}, {"Description", "临朐县第一中学"}, {"PPtr", "UN"}});
        insertRow(
            c, QStringLiteral("sr_Py_Department"),
            {{"CodeID", "UN"}, {"Code", "0101"}, {"Description", "临朐县第一中学（评优）"}, {"PPtr", "UN"}});
        insertRow(c, QStringLiteral("A001A001"),
                  {{"B0110", "0101"},
                   {"A0100", kTitle},
                   {"id", 100},
                   {"A0101", "张三"},
                   {"A0107", "2"},
                   {"A0111", QDate(1979, 5, 16)},
                   {"C0110", QDate(2001, 9, 1)},
                   {"C0108", "21"},
                   {"C0113", "99"}});
        insertRow(c, QStringLiteral("A001A002"),
                  {{"B0110", "0101"}, {"A0100", kMerit}, {"id", 100}, {"A0101", "李四"}});
        for (const auto& [id, year, result] :
             {std::tuple{300, "2021", "02"}, {100, "2019", "01"}, {200, "", "09"}})
            insertRow(c, QStringLiteral("A025A001"),
                      {{"B0110", "0101"}, {"A0100", kTitle}, {"id", id}, {"A2510", year}, {"A2520", result}});
        insertRow(c, QStringLiteral("A025A002"), {{"A0100", kMerit}, {"id", 100}, {"A2510", "2022"}});
        insertRow(
            c, QStringLiteral("A004A001"),
            {{"A0100", kTitle}, {"id", 100}, {"C0401", QDate(2015, 9, 1)}, {"C0402", QDate(2016, 7, 1)}});
        insertRow(c, QStringLiteral("A004A001"),
                  {{"A0100", kTitle}, {"id", 200}, {"C0401", QDate(2016, 9, 1)}});
        insertRow(c, QStringLiteral("A004A001"),
                  {{"A0100", kTitle}, {"id", 300}, {"C0402", QDate(2017, 7, 1)}});
        for (int i = 1; i <= 7; ++i)
            insertRow(c, QStringLiteral("A007A001"),
                      {{"A0100", kTitle}, {"id", i * 100}, {"C0702", QStringLiteral("论文%1").arg(i)}});
    }
};

} // namespace zcps::test
