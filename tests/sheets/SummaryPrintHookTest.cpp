/*
 * Drives the summary export from the applicant editor's print menu, as a user would, once for each
 * side. The hook is installed before the editors are created, and the editor's person and type
 * decide whose data goes into which form. Timers queued before the menu is triggered look at the
 * window in the middle of the export; the checks after it cover the restored window and the
 * written document.
 */
#include "sheets/SummaryPrintHook.h"

#include "app/Session.h"
#include "docx/Document.h"
#include "records/ApplicantEditor.h"
#include "records/ApplicantEditorFactory.h"
#include "ScriptedUi.h"
#include "sheets/SummarySide.h"
#include "SummaryFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>

using namespace zcps;
using sheets::SummarySide;

namespace {

// The texts of every cell of a document, in order.
QString documentText(const QString& path)
{
    QString text;
    for (const docx::Table& table : docx::Document::open(path).tables())
        for (const docx::Cell& cell : table.cells())
            text += cell.text();
    return text;
}

} // namespace

class SummaryPrintHookTest : public test::SummaryFixture
{
};

TEST_P(SummaryPrintHookTest, the_print_menu_exports_the_editors_person_on_its_side_behind_the_progress_panel)
{
    // Has to come before an editor is created, as the test expects the print item to be enabled on
    // it.
    sheets::installSummaryPrint();
    // The fixture gives both applicants the same name. Renaming the title one lets the document
    // show whose data was exported.
    connection().execute(QStringLiteral("update A001A001 set A0101='李四' where A0100=?"), {kTitle});
    Session session;
    // The editor works through a session with a connection of its own to the fixture's database.
    session.MainConnection.open(m_db->dataSource(), m_db->dbName());
    struct Case
    {
        QString type;
        QString person;
        QString name;
    };
    for (const Case& c : {Case{QStringLiteral("A002"), kMerit, QStringLiteral("张三")},
                          Case{QStringLiteral("A001"), kTitle, QStringLiteral("李四")}}) {
        SCOPED_TRACE(c.type.toStdString());
        const SummarySide& side = SummarySide::of(c.type);
        // QFile::copy does not overwrite, so a template left by the first case would make the
        // second copy fail.
        QFile::remove(programPath(side.templateFile));
        // The shipped form of the side is installed under the general template name.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZCPS_RESOURCES_DIR "/") + side.variantFile,
                                programPath(side.templateFile)));
        auto editor = records::createApplicantEditor(session, c.type);
        editor->FormWorkState = 1;
        editor->A0100 = c.person;
        editor->DwNo = QStringLiteral("0101");
        editor->show();
        ASSERT_TRUE(editor->printItem->isEnabled());

        test::ScriptedUi ui;
        const QString target = QDir(test::programFolder()).filePath(c.type + QStringLiteral("一览表.docx"));
        ui.expectFile(target);
        // What the user sees while the export runs, and what closing the window then does.
        bool panelShown = false;
        int barMaximum = 0;
        bool menusDisabled = false;
        bool stayedOpen = false;
        // The export lets events through as it starts each table: looked at from the second on.
        QTimer::singleShot(0, editor.get(), [&] {
            // The outer timer fires on the first pass through the event loop and queues this one
            // for a later pass. With the editor as context, a timer still pending dies with it.
            QTimer::singleShot(0, editor.get(), [&] {
                panelShown = editor->PicBar->isVisible();
                barMaximum = editor->PBar->maximum();
                menusDisabled = !editor->menuBar->isEnabled();
                // Closing during the export must be refused, since the running export still uses
                // the window; the visibility read straight after shows it.
                editor->close();
                stayedOpen = editor->isVisible();
            });
        });
        // Returns when the export has ended, so the values gathered by the timers are complete
        // below.
        editor->printItem->trigger();

        EXPECT_TRUE(panelShown);
        EXPECT_GT(barMaximum, 0);
        EXPECT_TRUE(menusDisabled);
        EXPECT_TRUE(stayedOpen);
        // Panel and menus have to be back to normal, or the editor would stay locked after the
        // export.
        EXPECT_FALSE(editor->PicBar->isVisible());
        EXPECT_TRUE(editor->menuBar->isEnabled());
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("数据导出完毕！"));
        EXPECT_TRUE(documentText(target).contains(c.name)) << documentText(target).toStdString();
        editor->hide();
    }
}

ZCPS_ON_BOTH_ENGINES(SummaryPrintHookTest);
