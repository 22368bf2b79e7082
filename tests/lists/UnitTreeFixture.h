#pragma once

#include "app/Session.h"
#include "lists/Frm_DepartmentManage.h"
#include "lists/Frm_EditUnit.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <functional>
#include <memory>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace zcps::lists::test {

using namespace zcps::test;

// A database on each engine whose merit unit table holds a small tree, a session on it and a
// scripted ui:
//   01 县局 > 0101 一中 > 010101 高中部 > 01010101 高一级部
//           > 0102 实验中学
//   02 教研室
class UnitTreeTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().execute(QStringLiteral("Delete from sr_Py_Department"));
        addUnit(QStringLiteral("01"), QStringLiteral("县局"), QStringLiteral("UN"));
        addUnit(QStringLiteral("0101"), QStringLiteral("一中"), QStringLiteral("01"));
        addUnit(QStringLiteral("010101"), QStringLiteral("高中部"), QStringLiteral("0101"));
        addUnit(QStringLiteral("01010101"), QStringLiteral("高一级部"), QStringLiteral("010101"));
        addUnit(QStringLiteral("0102"), QStringLiteral("实验中学"), QStringLiteral("01"));
        addUnit(QStringLiteral("02"), QStringLiteral("教研室"), QStringLiteral("UN"));
    }

    db::Connection& db() { return m_session.MainConnection; }

    void addUnit(const QString& code, const QString& name, const QString& parent)
    {
        db().execute(
            QStringLiteral("Insert into sr_Py_Department (CodeID, Code, Description, PPtr, CPtr, LinkMan, "
                           "LinkTelephone, LinkCombinedSet) values ('UN', ?, ?, ?, 0, ?, ?, ?)"),
            {code, name, parent, QString(QStringLiteral("联系人") + code),
             QString(QStringLiteral("电话") + code), QString(QStringLiteral("手机") + code)});
    }

    QStringList unitCodes()
    {
        QStringList list;
        for (const QVariantList& row :
             allRows(db(), QStringLiteral("Select Code from sr_Py_Department order by Code")))
            list << row.at(0).toString();
        return list;
    }

    // An editor opened by the side, loaded as when shown.
    std::unique_ptr<Frm_DepartmentManage> open(const QString& who = QStringLiteral("PYJL"))
    {
        auto editor = std::make_unique<Frm_DepartmentManage>(m_session);
        editor->UWhoUseFrom = who;
        editor->Form_Load();
        return editor;
    }

    // Selects the unit's node as a click would.
    static void click(Frm_DepartmentManage& editor, const QString& key)
    {
        QTreeWidgetItem* node = editor.tree().node(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        editor.Tv->setCurrentItem(node);
        editor.Tv_NodeClick(node);
    }

    // The texts of the list's column (0 names, 1 codes).
    static QStringList listed(const Frm_DepartmentManage& editor, int column = 1)
    {
        QStringList texts;
        for (int i = 0; i < editor.Lvw->topLevelItemCount(); ++i)
            texts << editor.Lvw->topLevelItem(i)->text(column);
        return texts;
    }

    // The next unit edit dialog: script gets it with its boxes filled as shown.
    void onEditDialog(std::function<void(Frm_EditUnit&)> script)
    {
        m_ui.expectDialog([script](QDialog& dialog) {
            auto& edit = dynamic_cast<Frm_EditUnit&>(dialog);
            script(edit);
            return edit.result();
        });
    }

    // Types the entries and presses OK.
    static void enter(Frm_EditUnit& dialog, const QString& code, const QString& name)
    {
        if (!dialog.Text1->isReadOnly())
            dialog.Text1->setText(code);
        dialog.Text2->setText(name);
        dialog.SuperBtn1->click();
    }

    ScriptedUi m_ui;
};

} // namespace zcps::lists::test
