/*
 * Drives the package send through the applicant editor's own menu action, once per person type,
 * and then unpacks the result the way a receiver would. Each pass builds a new SQLite database
 * with one unit, types a name into a visible editor and queues a file answer before triggering the
 * menu. The package header and the extracted database are then compared with the unit and the name
 * the pass put in. Package and inbox are removed at the end of the pass.
 */
#include "exchange/PackageSendHook.h"

#include "app/Session.h"
#include "exchange/DataPackage.h"
#include "records/ApplicantEditor.h"
#include "records/ApplicantEditorFactory.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

using namespace zcps;
using exchange::DataPackage;

// A personal database is always a file: the send runs on SQLite only.
TEST(PackageSendHook, sends_the_editors_side_and_unit_with_what_was_just_typed_behind_the_progress_panel)
{
    exchange::installPackageSend();
    for (const QString& type : {QStringLiteral("A001"), QStringLiteral("A002")}) {
        SCOPED_TRACE(type.toStdString());
        auto database = test::TestDatabase::withSchema(db::Engine::Sqlite);
        db::Connection& c = database->connection();
        // Both unit tables hold the same row, so the unitName check below expects 第一中学 for either
        // person type.
        for (const char* units : {"sr_PS_Department", "sr_Py_Department"})
            c.execute(
                QStringLiteral("insert into %1 (CodeID, Code, Description, PPtr) values ('UN', ?, ?, 'UN')")
                    .arg(QLatin1String(units)),
                {QStringLiteral("666"), QStringLiteral("第一中学")});
        Session session;
        session.MainConnection.open(database->dataSource());

        auto editor = records::createApplicantEditor(session, type);
        editor->FormWorkState = 2;
        editor->show();
        QApplication::setActiveWindow(editor.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        ASSERT_TRUE(editor->mnu_SendData->isEnabled());
        // The name is typed but its box not left yet when the menu is chosen.
        QLineEdit* name = editor->Text1.value(0);
        // Neither setText nor trigger moves the focus, so the send starts before the box has had a
        // focus-out event.
        name->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
        name->setText(QStringLiteral("刘晓燕"));

        bool panelShown = false;
        // The panel is hidden again once trigger returns, so its visibility is sampled at each
        // progress change; the OR keeps an earlier sighting.
        QObject::connect(editor->PBar, &QProgressBar::valueChanged, editor.get(),
                         [&] { panelShown = panelShown || editor->PicBar->isVisible(); });
        test::ScriptedUi ui;
        const QString target = QDir(test::programFolder()).filePath(type + QStringLiteral(".JYK"));
        ui.expectFile(target);
        editor->mnu_SendData->trigger();

        EXPECT_TRUE(panelShown);
        EXPECT_FALSE(editor->PicBar->isVisible());
        EXPECT_EQ(editor->PBar->value(), 100);
        EXPECT_TRUE(ui.lastMessage().text.startsWith(QStringLiteral("文件发送完毕")))
            << ui.lastMessage().text.toStdString();
        zip::BrellinZip zip;
        const auto header = DataPackage::ReadHeader(zip, target);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->personType, type);
        EXPECT_EQ(header->unitName, QStringLiteral("第一中学"));
        EXPECT_EQ(header->count, QStringLiteral("1"));

        const QString inbox = QDir(test::programFolder()).filePath(QStringLiteral("inbox"));
        QDir().mkpath(inbox);
        ASSERT_EQ(DataPackage::CheckAndExtract(zip, target, inbox, QStringLiteral("BrellinJQ")),
                  DataPackage::kExtracted);
        {
            // The block ends this connection's life before the inbox holding its file is deleted.
            db::Connection received;
            received.open(QDir(inbox).filePath(QStringLiteral("~Temp.mdb")));
            // The table name is built from the type: A002 reads A001A002.
            EXPECT_EQ(received.scalar(QStringLiteral("select A0101 from A001") + type).toString(),
                      QStringLiteral("刘晓燕"));
            EXPECT_EQ(received.scalar(QStringLiteral("select B0110 from A001") + type).toString(),
                      QStringLiteral("666"));
        }
        QDir(inbox).removeRecursively();
        QFile::remove(target);
        editor->hide();
    }
}
