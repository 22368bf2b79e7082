#pragma once

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "lists/Frm_Hzb_PersList.h"
#include "lists/Frm_ZCPS_PersList.h"
#include "lists/UnitTreeLoader.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <memory>
#include <QTreeWidget>
#include <QVariantMap>

namespace zcps::lists::test {

using namespace zcps::test;

// A database on each engine with one unit tree in both unit tables, and persons added per test:
//   01 县局 > 0101 一中 > 010101 一中高中部
//           > 0102 实验中学
class PersonListTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        for (const QString& table :
             {QStringLiteral("sr_Py_Department"), QStringLiteral("sr_PS_Department")}) {
            addUnit(table, QStringLiteral("01"), QStringLiteral("县局"), QStringLiteral("UN"));
            addUnit(table, QStringLiteral("0101"), QStringLiteral("一中"), QStringLiteral("01"));
            addUnit(table, QStringLiteral("010101"), QStringLiteral("一中高中部"), QStringLiteral("0101"));
            addUnit(table, QStringLiteral("0102"), QStringLiteral("实验中学"), QStringLiteral("01"));
        }
    }

    db::Connection& db() { return m_session.MainConnection; }

    void addUnit(const QString& table, const QString& code, const QString& name, const QString& parent)
    {
        db().execute(
            QStringLiteral("Insert into %1 (CodeID, Code, Description, PPtr, CPtr) values ('UN', ?, ?, ?, 0)")
                .arg(table),
            {code, name, parent});
    }

    // A person's basic-data row: id, unit and name, and further fields.
    void addPerson(const QString& type, const QString& id, const QString& unit, const QString& name,
                   const QVariantMap& fields = {})
    {
        QVariantMap all = fields;
        all.insert(QStringLiteral("A0100"), id);
        all.insert(QStringLiteral("B0110"), unit);
        all.insert(QStringLiteral("A0101"), name);
        if (!all.contains(QStringLiteral("OrderID")))
            all.insert(QStringLiteral("OrderID"), ++m_order);
        insert(QStringLiteral("A001") + type, all);
    }

    void insert(const QString& table, const QVariantMap& fields)
    {
        QStringList marks;
        for (int i = 0; i < fields.size(); ++i)
            marks << QStringLiteral("?");
        db().execute(QStringLiteral("Insert into %1 (%2) values (%3)")
                         .arg(table, fields.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     fields.values());
    }

    int count(const QString& sql) { return db().scalar(sql).toInt(); }

    template <typename Window> std::unique_ptr<Window> open()
    {
        auto list = std::make_unique<Window>(m_session);
        list->Form_Load();
        return list;
    }

    // Chooses the node and clicks it, as the user does.
    static void click(Frm_PersList& list, const QString& key)
    {
        QTreeWidgetItem* node = list.tree().node(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        list.Tv->setCurrentItem(node);
        list.Tv_NodeClick(node);
    }

    // The texts of one column of a grid, row 1 on.
    static QStringList column(const grid::SpreadGrid& grid, int col)
    {
        QStringList texts;
        for (int row = 1; row <= grid.maxRows(); ++row)
            texts << grid.text(col, row);
        return texts;
    }

    // The names a grid shows (the name is the first dictionary column; the query grid's second).
    static QStringList names(const grid::SpreadGrid& grid, bool queryGrid = false)
    {
        return column(grid, queryGrid ? 2 : 1);
    }

    ScriptedUi m_ui;
    int m_order = 0;
};

} // namespace zcps::lists::test
