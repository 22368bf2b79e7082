#include "listtools/PersonListTools.h"

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "lists/Frm_Hzb_PersList.h"
#include "listtools/Frm_QueryMain.h"
#include "listtools/QuerySchemes.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "ui/WindowFactories.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace zcps;

namespace {

// The unit-summary main window opens the scheme list by name, on the program's own session; a
// scheme it runs comes up in a new unit-summary person list.
class PersonListToolsTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        if (IsSkipped())
            return;
        m_db = test::TestDatabase::withSchema(engine(), true);
        Session::instance().MainConnection.open(m_db->dataSource(), m_db->dbName());
    }
    void TearDown() override
    {
        Session::instance().MainConnection.close();
        Session::instance().MeritOrderClause.clear();
        lists::setListTools(nullptr);
        listtools::setUnitSummaryQueryHandler({});
    }

    std::unique_ptr<test::TestDatabase> m_db;
};

TEST_P(PersonListToolsTest, a_scheme_run_from_the_main_window_is_shown_on_a_unit_summary_list)
{
    test::ScriptedUi ui;
    ui::WindowFactories factories;
    listtools::registerListToolWindows(factories);
    EXPECT_NE(dynamic_cast<listtools::PersonListTools*>(&lists::listTools()), nullptr);

    QStringList shown;
    QString condition;
    ui.expectDialog([&](QDialog& dialog) {
        auto& list = dynamic_cast<lists::Frm_Hzb_PersList&>(dialog);
        QApplication::processEvents(); // the result follows the list's load
        EXPECT_EQ(list.UFormShowStatue, 3);
        EXPECT_EQ(list.SSTab->currentIndex(), 1);
        for (int row = 1; row <= list.FpSpQuery->maxRows(); ++row)
            shown << list.FpSpQuery->text(2, row);
        condition = list.txtCondition->text();
        return int(QDialog::Rejected);
    });
    QWidget* window = factories.create(QStringLiteral("Frm_QueryMain"), Session::instance(),
                                       {{QStringLiteral("UTypeid"), QStringLiteral("A002")}}, nullptr);
    auto* schemes = dynamic_cast<listtools::Frm_QueryMain*>(window);
    ASSERT_NE(schemes, nullptr);
    schemes->show();
    QTreeWidgetItem* item = schemes->findScheme(QStringLiteral("0002"));
    ASSERT_NE(item, nullptr);
    schemes->LvwQuery->setCurrentItem(item);
    item->setSelected(true);
    schemes->runCommand(QStringLiteral("Run"));
    for (int i = 0; i < 20 && shown.isEmpty(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("周海燕"), QStringLiteral("郑丽娟")}));
    EXPECT_EQ(condition, QStringLiteral("周姓或郑姓女教师"));
}

ZCPS_ON_BOTH_ENGINES(PersonListToolsTest);

} // namespace
