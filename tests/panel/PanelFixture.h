#pragma once

#include "app/Session.h"
#include "panel/EvaluationKind.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QHash>
#include <QStringList>

namespace zcps::panel::test {

using namespace zcps::test;

// A database on each engine whose two unit tables hold
//   01 县局 > 0101 一中 > 010101 高中部;  02 教研室 > 0201 教研一室
// and judges A to G, with a session on it and a scripted ui.
//   judge  unit    ZC  PY  BlackSign
//   A      0101    1   1   NULL
//   B      010101  -   -   NULL       (- : NULL)
//   C      01      ''  0   ''
//   D      0101    1   1   1          blacklisted
//   E      0201    1   1   0          a unit whose code holds "01" in its middle
//   F      01      1   1   ''
//   G      0101    0   ''  0
class PanelTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* table : {"sr_PS_Department", "sr_Py_Department"}) {
            const QString name = QLatin1String(table);
            db().execute(QStringLiteral("Delete from %1").arg(name));
            addUnit(name, QStringLiteral("01"), QStringLiteral("县局"), QStringLiteral("UN"));
            addUnit(name, QStringLiteral("0101"), QStringLiteral("一中"), QStringLiteral("01"));
            addUnit(name, QStringLiteral("010101"), QStringLiteral("高中部"), QStringLiteral("0101"));
            addUnit(name, QStringLiteral("02"), QStringLiteral("教研室"), QStringLiteral("UN"));
            addUnit(name, QStringLiteral("0201"), QStringLiteral("教研一室"), QStringLiteral("02"));
        }
        const QVariant null;
        const QString empty = QStringLiteral("");
        const QString one = QStringLiteral("1");
        const QString zero = QStringLiteral("0");
        addJudge("A", "0101", one, one, null);
        addJudge("B", "010101", null, null, null);
        addJudge("C", "01", empty, zero, empty);
        addJudge("D", "0101", one, one, one);
        addJudge("E", "0201", one, one, zero);
        addJudge("F", "01", one, one, empty);
        addJudge("G", "0101", zero, empty, zero);
    }

    db::Connection& db() { return m_session.MainConnection; }

    void addUnit(const QString& table, const QString& code, const QString& name, const QString& parent)
    {
        db().execute(
            QStringLiteral("Insert into %1 (CodeID, Code, Description, PPtr, CPtr) values ('UN', ?, ?, ?, 0)")
                .arg(table),
            {code, name, parent});
    }

    // Judge "X" has the person id "ID-X" and the name "评委X".
    void addJudge(const char* letter, const char* unit, const QVariant& zc, const QVariant& py,
                  const QVariant& black)
    {
        const QString id = QStringLiteral("ID-") + QLatin1String(letter);
        db().execute(QStringLiteral("Insert into A001A003 (B0110, A0100, id, OrderID, Status, A0101, "
                                    "ZC_SelectedSign, PY_SelectedSign, BlackSign) "
                                    "values (?, ?, 100, ?, '1000000000', ?, ?, ?, ?)"),
                     {QLatin1String(unit), id, ++m_order,
                      QString(QStringLiteral("评委") + QLatin1String(letter)), zc, py, black});
    }

    // The value of a column of a judge, "NULL" for Null.
    QString flagOf(const char* letter, const QString& column)
    {
        const QVariant value =
            db().scalar(QStringLiteral("Select %1 from A001A003 where A0100 = ?").arg(column),
                        {QString(QStringLiteral("ID-") + QLatin1String(letter))});
        return value.isNull() ? QStringLiteral("NULL") : value.toString();
    }

    int count(const QString& table, const QString& where = QStringLiteral("1=1"))
    {
        return db().scalar(QStringLiteral("Select count(*) from %1 where %2").arg(table, where)).toInt();
    }

    int m_order = 0;
    ScriptedUi m_ui;
};

// The letters of judge ids "ID-X".
template <typename List> QString letters(const List& judges)
{
    QString text;
    for (const auto& judge : judges)
        text += judge.A0100.mid(3);
    return text;
}

} // namespace zcps::panel::test
