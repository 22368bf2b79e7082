/*
 * Drives a real JudgingForm against a database that the fixture fills with one title panel or one
 * merit panel, and compares what the form shows with the votes it holds. A test inserts its rows
 * first, then openForm builds the form on the fixture's session and fires the first timer tick,
 * which does the first fill. After that the tests trigger menu actions or call the grid handlers
 * directly and read back the grid, votes(), the candidates' flags and the status bar. Dialogs and
 * message boxes are answered by ScriptedUi, so an expected dialog has to be registered before the
 * call that opens it.
 */
#include "judging/JudgingForm.h"

#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "judging/CandidateSearch.h"
#include "judging/Frm_PS_Login.h"
#include "judging/JudgingFormOpener.h"
#include "judging/JudgingWindows.h"
#include "ScriptedUi.h"
#include "startup/LoginFile.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

namespace zcps::judging {
namespace {

using namespace zcps::test;
using panel::Evaluation;

// Red text marks a candidate whose vote is not 同意, black one with 同意 or with no choice made.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
// Background of the current row; the other rows are white.
const QColor kCurrent(230, 230, 230);

// A title panel "0101:0102" with four candidates in this order: P1, P2 "O'Neil" (both subject S1),
// P3 (S2), P4 (S3); judge 0001 has stored 不同意 on P2 and 弃权 on P3. A merit panel "11:12" with
// M1 (three papers) and M2 (one open lesson).
class JudgingFormTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp ends that function alone, so it is checked here before
        // the database is touched.
        if (IsSkipped())
            return;
        // The Spell values put S2 and S3 before S1, while the title tests expect P1 and P2 (S1)
        // first. A fill sorted by subject spelling would therefore fail them.
        for (const auto& [code, spell] : {std::pair{"S1", "B"}, {"S2", "A"}, {"S3", "A"}}) {
            insertRow(db(), QStringLiteral("sr_CodeItem"),
                      {{"CodeID", QStringLiteral("AC")},
                       {"Code", QLatin1String(code)},
                       {"Description", QString(QStringLiteral("学科") + QLatin1String(code))},
                       {"PPtr", QStringLiteral("AC")},
                       {"Spell", QLatin1String(spell)}});
        }
        // This value ties ballots to the judge: a stored ballot counts as the judge's own when its
        // password column holds the same text.
        m_session.LoginPassword = QStringLiteral("0001");
        m_session.LoginUserName = QStringLiteral("judge");
    }
    // The search dialog hook outlives a test, and the lambdas put into it capture locals of the
    // test body by reference. It is emptied here so that no later form calls one of them.
    void TearDown() override
    {
        setCandidateSearchDialog({});
        SessionTest::TearDown();
    }
    db::Connection& db() { return m_session.MainConnection; }

    void titlePanel()
    {
        // The codes of a panel are one text joined by colons. A person is a candidate when C0143
        // equals one of them, so 0101 and 0102 both qualify.
        insertRow(db(), QStringLiteral("ZC_Senate"),
                  {{"SenateID", 1},
                   {"SenateName", QStringLiteral("职称评审会")},
                   {"Ps_ZG", QStringLiteral("0101:0102")}});
        insertRow(db(), QStringLiteral("ZC_SysInformation"),
                  {{"SenateID", 1}, {"StartState", QStringLiteral("1")}});
        // C0145 is the running number that the grid shows in column 2; it rises from P1 to P4, in
        // step with the expected row order.
        const auto person = [&](const char* id, const QString& name, const char* qualification,
                                const char* subject, const char* number) {
            insertRow(db(), QStringLiteral("A001A001"),
                      {{"A0100", QLatin1String(id)},
                       {"id", 1},
                       {"A0101", name},
                       {"C0143", QLatin1String(qualification)},
                       {"A0164", QLatin1String(subject)},
                       {"C0145", QLatin1String(number)}});
        };
        person("P1", QStringLiteral("张三"), "0101", "S1", "1");
        person("P2", QStringLiteral("O'Neil"), "0101", "S1", "2");
        person("P3", QStringLiteral("李四"), "0102", "S2", "3");
        person("P4", QStringLiteral("张小四"), "0101", "S3", "4");
        // A stored Result is one higher than the position in the grid's combo: "1" is 同意 at 0, "2"
        // is 不同意 at 1 and "3" is 弃权 at 2.
        ballot("ZC_Ballot_Information", "P2", "2", "0001");
        ballot("ZC_Ballot_Information", "P3", "3", "0001");
        ballot("ZC_Ballot_Information", "P1", "3", "0002"); // another judge's
    }

    // An empty code list gives a panel that exists and is started but has no titles to judge.
    void meritPanel(const char* honourCodes = "11:12")
    {
        insertRow(db(), QStringLiteral("PY_Senate"),
                  {{"SenateID", 1},
                   {"SenateName", QStringLiteral("评优会")},
                   {"Ps_CH", QLatin1String(honourCodes)}});
        insertRow(db(), QStringLiteral("PY_SysInformation"),
                  {{"SenateID", 1}, {"StartState", QStringLiteral("1")}});
        // A merit candidate needs two rows with the same A0100: the person in A001A002 and the
        // title in A013A002. The title code is what the panel's list is matched against.
        const auto person = [&](const char* id, const QString& name, const char* title) {
            insertRow(
                db(), QStringLiteral("A001A002"),
                {{"A0100", QLatin1String(id)}, {"id", 1}, {"A0101", name}, {"A0164", QStringLiteral("S1")}});
            insertRow(db(), QStringLiteral("A013A002"),
                      {{"A0100", QLatin1String(id)}, {"id", 1}, {"A1301", QLatin1String(title)}});
        };
        person("M1", QStringLiteral("赵一"), "11");
        person("M2", QStringLiteral("钱二"), "12");
        person("M3", QStringLiteral("孙三"), "99"); // no title of the panel
        // Inserted in the order 3, 1, 2, so that a fill relying on insertion order shows 第三篇 first
        // and fails. The expected cell holds the papers with id 1 and 2.
        for (const auto& [id, title] : {std::pair{3, "第三篇"}, {1, "第一篇"}, {2, "第二篇"}}) {
            insertRow(db(), QStringLiteral("A007A002"),
                      {{"A0100", QStringLiteral("M1")},
                       {"id", id},
                       {"C0701", QStringLiteral("2020-10-01")},
                       {"C0702", QString::fromUtf8(title)},
                       {"C0703", QStringLiteral("刊物")},
                       {"C0704", QStringLiteral("一等奖")}});
        }
        insertRow(db(), QStringLiteral("A006A002"),
                  {{"A0100", QStringLiteral("M2")},
                   {"id", 1},
                   {"C0602", QStringLiteral("《圆》")},
                   {"C0603", QStringLiteral("县级")}});
        ballot("PY_Ballot_Information", "M2", "2", "0001");
    }

    // Works for both sides, since the two ballot tables share these columns. The password argument
    // says which judge cast the ballot.
    void ballot(const char* table, const char* a0100, const char* result, const char* password)
    {
        insertRow(db(), QLatin1String(table),
                  {{"SenateID", 1},
                   {"A0100", QLatin1String(a0100)},
                   {"Result", QLatin1String(result)},
                   {"password", QLatin1String(password)},
                   {"state", QStringLiteral("2")}});
    }

    // The form on the test's session (which it must not end), first fill done.
    std::unique_ptr<JudgingForm> openForm(Evaluation evaluation,
                                          const QString& workState = QStringLiteral("0"))
    {
        // The deleter does nothing because m_session is a member of the fixture; the default one
        // would delete it together with the last form.
        auto form = std::make_unique<JudgingForm>(std::shared_ptr<Session>(&m_session, [](Session*) {}),
                                                  evaluation, 1, workState);
        // Calling the handler directly does the fill at once, without an event loop and without
        // waiting for the timer.
        form->Timer1_Timer();
        return form;
    }

    static QString counts(JudgingForm& form)
    {
        return form.StatusBar1->findChild<QLabel*>(QStringLiteral("Panel2"))->text();
    }
    // Reads the name column from row 1, as row 0 holds the headings. The text is trimmed because
    // cells may carry padding, as in "1 " in column 2.
    static QStringList names(JudgingForm& form)
    {
        QStringList shown;
        for (int r = 1; r <= form.FpSp->maxRows(); ++r)
            shown << form.FpSp->text(4, r).trimmed();
        return shown;
    }
    // Reads the combos in the grid and not votes(), so a test can compare both and notice when
    // they drift apart.
    static QList<int> votesShown(JudgingForm& form)
    {
        QList<int> shown;
        for (int r = 1; r <= form.FpSp->maxRows(); ++r)
            shown << form.FpSp->comboIndex(1, r);
        return shown;
    }
    static QList<QColor> rowColours(JudgingForm& form, int col)
    {
        QList<QColor> colours;
        for (int r = 1; r <= form.FpSp->maxRows(); ++r)
            colours << form.FpSp->foreColor(col, r);
        return colours;
    }
    // The candidate list must exist: it is dereferenced unchecked, and a form without a panel has
    // none. The result -99 stands for an unknown candidate and cannot be mistaken for a flag, as
    // the tests expect flags from -1 to 2.
    static int flagOf(JudgingForm& form, const QString& a0100)
    {
        const CandidateList& list = *form.candidates();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.a0100(i) == a0100)
                return list.flag(i);
        }
        return -99;
    }

    ScriptedUi m_ui;
};

TEST_P(JudgingFormTest, first_fill_seeds_the_votes_from_stored_ballots_and_colours_counts_freezes_highlights)
{
    titlePanel();
    // Built by hand instead of through openForm, because the checks up to the first tick need the
    // form while it is still unfilled.
    auto form = std::make_unique<JudgingForm>(std::shared_ptr<Session>(&m_session, [](Session*) {}),
                                              Evaluation::Title, 1, QStringLiteral("0"));
    EXPECT_EQ(form->objectName(), QStringLiteral("Frm_PS_ZCPS"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("网上评审 — 职称评审"));
    EXPECT_EQ(form->lblSenate->text(), QStringLiteral("职称评审会"));
    EXPECT_FALSE(form->CmdSubmit->isEnabled()); // until the first fill
    EXPECT_EQ(form->FpSp->maxRows(), 0);
    EXPECT_EQ(form->FpSp->maxCols(), 17);
    EXPECT_EQ(form->FpSp->text(3, 0), QStringLiteral("单        位"));
    EXPECT_TRUE(form->Timer1->isActive());

    form->Timer1_Timer();
    EXPECT_EQ(names(*form), QStringList({"张三", "O'Neil", "李四", "张小四"}));
    EXPECT_EQ(form->FpSp->text(2, 1), QStringLiteral("1 "));
    // P2's stored "2" becomes position 1, P3's "3" becomes 2, and P1 and P4 have no ballot of this
    // judge and start at 0, which is 同意.
    EXPECT_EQ(votesShown(*form), (QList<int>{0, 1, 2, 0}));
    EXPECT_EQ(
        form->votes().votes(),
        (QList<Vote>{{"P1", 0}, {"P2", 1}, {"P3", 2}, {"P4", 0}})); // another judge's ballot is not P1's
    EXPECT_EQ(flagOf(*form, QStringLiteral("P3")), 2);
    // The first and the last column are both checked, to show that the colour covers the whole
    // row.
    EXPECT_EQ(rowColours(*form, 1), (QList<QColor>{kBlack, kRed, kRed, kBlack}));
    EXPECT_EQ(rowColours(*form, 17), (QList<QColor>{kBlack, kRed, kRed, kBlack}));
    // The three vote counts add up to the total: P1 and P4 agree, P2 disagrees, P3 abstains, so 2
    // + 1 + 1 = 4.
    EXPECT_EQ(counts(*form), QStringLiteral("当前共：4 ｜同意：2 ｜不同意：1 ｜弃权：1"));
    // Four frozen columns reach up to and including the name in column 4.
    EXPECT_EQ(form->FpSp->frozenCols(), 4);
    EXPECT_TRUE(form->mnu_Frozen->isChecked());
    EXPECT_EQ(form->FpSp->backColor(5, 1), kCurrent);
    EXPECT_TRUE(form->CmdSubmit->isEnabled());
    // The first fill stops its own timer; a repeated fill would overwrite what the judge is doing
    // in the grid.
    EXPECT_FALSE(form->Timer1->isActive());

    // Later ticks change nothing.
    form->FpSp->setComboIndex(1, 1, 2);
    // P1 was filled with 0 and its cell has just been set to 2, so a tick that filled the grid
    // again could show itself here.
    form->Timer1_Timer();
    EXPECT_EQ(form->FpSp->comboIndex(1, 1), 2);

    // The freezing toggles: off, then up to the active cell's column.
    form->mnu_Frozen->trigger();
    EXPECT_EQ(form->FpSp->frozenCols(), 0);
    EXPECT_FALSE(form->mnu_Frozen->isChecked());
    // Grid calls take the column first: this is column 3 in row 2, hence the three frozen columns
    // expected below.
    form->FpSp->setActiveCell(3, 2);
    form->mnu_Frozen->trigger();
    EXPECT_EQ(form->FpSp->frozenCols(), 3);
    EXPECT_TRUE(form->mnu_Frozen->isChecked());

    // A click moves the highlight and names the candidate.
    form->FpSp->setActiveCell(5, 3);
    form->FpSp_Click(5, 3);
    EXPECT_EQ(form->FpSp->backColor(5, 3), kCurrent);
    // The row that was current before must get its white background back, or two rows would look
    // selected.
    EXPECT_EQ(form->FpSp->backColor(5, 1), QColor(255, 255, 255));
    EXPECT_EQ(form->StatusBar1->findChild<QLabel*>(QStringLiteral("Panel1"))->text(),
              QStringLiteral("当前人员：李四"));

    // A judge who has submitted keeps the button disabled.
    EXPECT_FALSE(openForm(Evaluation::Title, QStringLiteral("1"))->CmdSubmit->isEnabled());
}

TEST_P(JudgingFormTest, a_vote_changed_in_the_grid_or_the_sheet_reaches_dictionary_flag_colours_and_counts)
{
    titlePanel();
    auto form = openForm(Evaluation::Title);

    // In the grid: row 1 (P1) becomes 不同意.
    form->FpSp->setComboIndex(1, 1, 1);
    // The handler is called by hand with column, row and new position, after the cell itself has
    // been set to the same position.
    form->FpSp_ComboSelChange(1, 1, 1);
    // One vote lives in several places: the vote dictionary, the flag in the candidate list, the
    // row colour and the counts. Code that changes a vote has to update them together, which is
    // why each is checked.
    EXPECT_EQ(form->votes().position(QStringLiteral("P1")), 1);
    EXPECT_EQ(flagOf(*form, QStringLiteral("P1")), 1);
    EXPECT_EQ(form->FpSp->foreColor(10, 1), kRed);
    // P1 moved from the agreeing to the disagreeing: P4 is left with 同意, P1 and P2 have 不同意 and P3
    // has 弃权.
    EXPECT_EQ(counts(*form), QStringLiteral("当前共：4 ｜同意：1 ｜不同意：2 ｜弃权：1"));

    // A cell left without a choice: flag only, so the candidate is in none of the vote views.
    form->FpSp_ComboSelChange(1, 4, -1);
    // Position -1 is no vote, so the dictionary keeps the last real one, here 0, while the flag
    // takes the -1.
    EXPECT_EQ(form->votes().position(QStringLiteral("P4")), 0);
    EXPECT_EQ(flagOf(*form, QStringLiteral("P4")), -1);
    EXPECT_EQ(form->FpSp->foreColor(10, 4), kBlack);

    // In the sheet, by a double click on row 2 (P2, 不同意), choosing 同意.
    m_ui.expectDialog([](QDialog& sheet) {
        // The sheet must open on the vote the candidate has now; one that started on 同意 would lose
        // P2's vote when it is merely closed.
        EXPECT_TRUE(sheet.findChild<QRadioButton*>(QStringLiteral("Option2"))->isChecked());
        sheet.findChild<QRadioButton*>(QStringLiteral("Option1"))->setChecked(true);
        sheet.findChild<QPushButton*>(QStringLiteral("SupBtnExit"))->click();
        return int(QDialog::Accepted);
    });
    // The double click opens the sheet and returns after the script has closed it, so the new vote
    // can be checked right away.
    form->FpSp_DblClick(3, 2);
    EXPECT_EQ(form->votes().position(QStringLiteral("P2")), 0);
    EXPECT_EQ(flagOf(*form, QStringLiteral("P2")), 0);
    EXPECT_EQ(form->FpSp->comboIndex(1, 2), 0);
    EXPECT_EQ(form->FpSp->foreColor(10, 2), kBlack);
    // P4 still counts as agreeing although its flag is -1: P2 and P4 agree, P1 disagrees, P3
    // abstains.
    EXPECT_EQ(counts(*form), QStringLiteral("当前共：4 ｜同意：2 ｜不同意：1 ｜弃权：1"));

    // "信息浏览" without a current candidate asks for one; with one (a click) opens its sheet.
    form->mnu_ShowBTY->trigger();
    // P2 has left this view, because its vote was changed to 同意 in the sheet.
    EXPECT_EQ(names(*form), QStringList({"张三"}));
    // Earlier calls are dropped so that the message read below belongs to the click that follows.
    m_ui.clearCalls();
    form->cmdView->click();
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("请选择人员！"));
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("提示"));
    // Refilling the view left no current candidate; this click makes P1 in row 1 the current one
    // again.
    form->FpSp_Click(4, 1);
    m_ui.expectDialog([](QDialog& sheet) {
        sheet.findChild<QRadioButton*>(QStringLiteral("Option3"))->setChecked(true);
        sheet.findChild<QPushButton*>(QStringLiteral("SupBtnExit"))->click();
        return int(QDialog::Accepted);
    });
    form->cmdView->click();
    EXPECT_EQ(form->votes().position(QStringLiteral("P1")), 2);
    // The views place it by its new vote at once, and the vote survives every refill.
    form->mnu_ShowQQ->trigger();
    EXPECT_EQ(names(*form), QStringList({"张三", "李四"}));
    // Inside a view of one vote the rows stay black, although both candidates abstain. The red
    // comes back with the view of all candidates below.
    EXPECT_EQ(rowColours(*form, 4), (QList<QColor>{kBlack, kBlack}));
    // The counts cover the rows of the view and not the whole panel, so the total is 2.
    EXPECT_EQ(counts(*form), QStringLiteral("当前共：2 ｜同意：0 ｜不同意：0 ｜弃权：2"));
    form->mnu_ShowAll->trigger();
    // P4 shows 0 again although its cell was last reported without a choice: a refill takes the
    // position from the vote dictionary.
    EXPECT_EQ(votesShown(*form), (QList<int>{2, 0, 2, 0}));
    EXPECT_EQ(rowColours(*form, 4), (QList<QColor>{kRed, kBlack, kRed, kBlack}));
}

TEST_P(JudgingFormTest, views_and_search)
{
    titlePanel();
    auto form = openForm(Evaluation::Title);
    // The dialog stub returns this variable by reference, so each case sets its answer here
    // instead of installing a new stub. An empty optional stands for a cancelled dialog.
    std::optional<CandidateSearchChoice> answer;
    setCandidateSearchDialog([&](Session&, const panel::EvaluationKind& kind, QWidget*) {
        EXPECT_TRUE(kind.isTitle());
        return answer;
    });
    const QList<QAction*> items{form->mnu_ShowTY, form->mnu_ShowBTY, form->mnu_ShowQQ, form->mnu_ShowAll,
                                form->mnuQuery};
    // Collects the checked items instead of testing one of them, so a second item left checked
    // fails the comparison as well.
    const auto marked = [&] {
        QList<QAction*> on;
        for (QAction* item : items) {
            if (item->isChecked())
                on << item;
        }
        return on;
    };
    EXPECT_EQ(marked(), QList<QAction*>{form->mnu_ShowAll});

    // An empty message means that no message box may appear; shown is ignored for a cancelled
    // search.
    struct Case
    {
        const char* what;
        std::optional<CandidateSearchChoice> choice;
        QStringList shown;
        QString message;
    };
    // The order matters for the cancelled case: it follows a search without a hit, so the grid is
    // empty and must stay so instead of going back to all candidates. The fields narrow each
    // other: 张 with S1:S3 gives P1 and P4. As a wildcard, "%" would match everybody.
    const std::vector<Case> cases{
        {"a quote in the name", CandidateSearchChoice{QStringLiteral("O'N"), {}, {}}, {"O'Neil"}, {}},
        {"a part of the name and two subjects",
         CandidateSearchChoice{QStringLiteral("张"), {}, QStringLiteral("S1:S3")},
         {"张三", "张小四"},
         {}},
        {"a qualification", CandidateSearchChoice{{}, QStringLiteral("0102"), {}}, {"李四"}, {}},
        {"% and _ are plain",
         CandidateSearchChoice{QStringLiteral("%"), {}, {}},
         {},
         QStringLiteral("没有服合条件的人员！")},
        {"cancelled: the grid stays", std::nullopt, {}, {}},
        {"all fields empty", CandidateSearchChoice{}, {"张三", "O'Neil", "李四", "张小四"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = names(*form);
        answer = c.choice;
        m_ui.clearCalls();
        form->Command1->click();
        // The search item stays marked after a cancelled dialog too, as the click itself leaves
        // the earlier view.
        EXPECT_EQ(marked(), QList<QAction*>{form->mnuQuery});
        EXPECT_EQ(names(*form), c.choice ? c.shown : before);
        EXPECT_EQ(m_ui.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // The total in the status bar has to follow the rows, also when a search finds nobody.
        EXPECT_TRUE(counts(*form).startsWith(QStringLiteral("当前共：%1 ").arg(names(*form).size())));
    }

    // After a search the views refill; a view chosen again does nothing.
    form->mnu_ShowBTY->trigger();
    EXPECT_EQ(marked(), QList<QAction*>{form->mnu_ShowBTY});
    EXPECT_EQ(names(*form), QStringList({"O'Neil"}));
    EXPECT_EQ(counts(*form), QStringLiteral("当前共：1 ｜同意：0 ｜不同意：1 ｜弃权：0"));
    // Emptying the grid by hand makes a refill visible: if choosing the marked view again did one,
    // O'Neil would be back.
    form->FpSp->setMaxRows(0);
    form->mnu_ShowBTY->trigger();
    EXPECT_EQ(form->FpSp->maxRows(), 0);
    form->mnu_ShowTY->trigger();
    // The votes are still the stored ones, so the agreeing are P1 and P4, which have no ballot of
    // this judge.
    EXPECT_EQ(names(*form), QStringList({"张三", "张小四"}));
    EXPECT_EQ(marked(), QList<QAction*>{form->mnu_ShowTY});
}

TEST_P(JudgingFormTest, merit_form_shows_the_first_two_papers_and_its_own_texts)
{
    meritPanel();
    auto form = openForm(Evaluation::Merit);
    EXPECT_EQ(form->objectName(), QStringLiteral("Frm_PS_ZCPY"));
    EXPECT_EQ(form->FpSp->maxCols(), 14);
    EXPECT_EQ(form->Menu_RES->text(), QStringLiteral("数据恢复"));
    // Asserted and not just expected, like the names below, because the rest of the test relies on
    // a proper merit form and its two rows.
    ASSERT_TRUE(form->mnudelay);
    // M3 is absent: its title code 99 is not in the panel's list 11:12.
    ASSERT_EQ(names(*form), QStringList({"赵一", "钱二"}));
    const int papers = 12;
    const int lessons = 13;
    // The papers share one cell, a line for each, in the order of their ids; the third is left
    // out.
    EXPECT_EQ(form->FpSp->text(papers, 1),
              QStringLiteral("2020-10-01 第一篇 刊物 一等奖\n2020-10-01 第二篇 刊物 一等奖"));
    // The blanks at both ends belong to the cell text, so this comparison must not be trimmed.
    EXPECT_EQ(form->FpSp->text(lessons, 2), QStringLiteral(" 《圆》 县级 "));
    EXPECT_EQ(form->FpSp->text(papers, 2), QString());
    EXPECT_EQ(rowColours(*form, papers), (QList<QColor>{kBlack, kRed}));
    EXPECT_EQ(counts(*form), QStringLiteral("当前共：2 ｜同意：1 ｜不同意：1 ｜弃权：0"));

    // Another view shows the papers of the candidate now in the row.
    form->mnu_ShowBTY->trigger();
    // M2 has moved from row 2 to row 1, where M1's papers stood. The cell must be blank, or M2
    // would be judged by another candidate's work.
    EXPECT_EQ(form->FpSp->text(papers, 1), QString());
    EXPECT_EQ(form->FpSp->text(lessons, 1), QStringLiteral(" 《圆》 县级 "));

    std::optional<CandidateSearchChoice> answer = CandidateSearchChoice{{}, QStringLiteral("12"), {}};
    setCandidateSearchDialog([&](Session&, const panel::EvaluationKind&, QWidget*) { return answer; });
    form->cmdSearch->click();
    // On this side the second search field is a title code: 12 belongs to M2.
    EXPECT_EQ(names(*form), QStringList({"钱二"}));
    answer = CandidateSearchChoice{QStringLiteral("无此人"), {}, {}};
    form->cmdSearch->click();
    // The merit side has its own wording for a search without a hit; it is not the literal the
    // title cases compare with.
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("没有符合条件的人员！"));
    EXPECT_EQ(form->FpSp->maxRows(), 0);
    EXPECT_EQ(counts(*form), QStringLiteral("当前共：0 ｜同意：0 ｜不同意：0 ｜弃权：0"));
}

TEST_P(JudgingFormTest, without_a_current_panel_the_grid_stays_empty_without_a_message)
{
    // The merit side gets a panel without title codes and the title side no panel rows at all.
    // Both have to end the same way, with the default heading and no candidate list.
    meritPanel("");
    for (Evaluation side : {Evaluation::Title, Evaluation::Merit}) {
        auto form = openForm(side);
        EXPECT_EQ(form->lblSenate->text(), QStringLiteral("评审主题"));
        EXPECT_EQ(form->FpSp->maxRows(), 0);
        EXPECT_FALSE(form->candidates());
        EXPECT_EQ(counts(*form), QStringLiteral("当前共：0 ｜同意：0 ｜不同意：0 ｜弃权：0"));
    }
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_P(JudgingFormTest, a_failing_opening_is_reported_and_the_window_still_opens)
{
    titlePanel();
    // The table goes before the form opens, so reading the panel succeeds and reading the ballots
    // fails. That is why the heading is filled below while the grid stays empty.
    db().execute(QStringLiteral("DROP TABLE ZC_Ballot_Information"));
    auto form = openForm(Evaluation::Title);
    const ScriptedUi::Call message = m_ui.lastMessage();
    EXPECT_TRUE(message.text.startsWith(QStringLiteral("系统发现错误\n错误号：")))
        << message.text.toStdString();
    EXPECT_EQ(message.title, QStringLiteral("系统提示"));
    EXPECT_EQ(message.icon, ui::Icon::Critical);
    EXPECT_EQ(form->lblSenate->text(), QStringLiteral("职称评审会"));
    EXPECT_EQ(form->FpSp->maxRows(), 0);
    // After a failed opening the judge must still be able to leave the window.
    EXPECT_TRUE(form->cmdExit->isEnabled());
}

TEST_P(JudgingFormTest, a_stored_result_that_is_no_vote_stops_the_title_fill_with_a_message)
{
    titlePanel();
    // P3 stands third in the fill order, so the two rows before it are done when the unreadable
    // result is met.
    db().execute(QStringLiteral("UPDATE ZC_Ballot_Information SET Result = 'x' WHERE A0100 = 'P3'"));
    auto form = openForm(Evaluation::Title);
    EXPECT_TRUE(m_ui.lastMessage().text.startsWith(QStringLiteral("系统发生错误\n错误号：")))
        << m_ui.lastMessage().text.toStdString();
    // The fill stops at P3 and is not undone: P1 and P2 keep their votes and rows, and P4 is not
    // reached.
    EXPECT_EQ(form->votes().size(), 2); // the rows before it stay
    EXPECT_EQ(form->FpSp->text(4, 2).trimmed(), QStringLiteral("O'Neil"));
    EXPECT_TRUE(form->cmdExit->isEnabled());
}

TEST_P(JudgingFormTest, the_writing_frame_shows_with_or_without_its_animation)
{
    // No panel is set up, as the frame does not depend on candidates.
    auto form = openForm(Evaluation::Title);
    form->show();
    form->showWriting(true);
    EXPECT_TRUE(form->Frame2->isVisible());
    EXPECT_EQ(form->Label1->text(), QStringLiteral("正在提交数据，请稍候....."));
    // The program folder has no Write.gif yet; the frame and its text must show all the same.
    EXPECT_FALSE(form->Animation1->movie());
    form->showWriting(false);
    EXPECT_FALSE(form->Frame2->isVisible());

    // The copy is made before the second form exists, so it is found whenever the form looks for
    // it. QFile::copy does not overwrite, so the assertion also fails if the file was already
    // there.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(ZCPS_RESOURCES "/Write.gif"), programPath(QStringLiteral("Write.gif"))));
    auto animated = openForm(Evaluation::Title);
    animated->show();
    animated->showWriting(true);
    ASSERT_TRUE(animated->Animation1->movie());
    EXPECT_EQ(animated->Animation1->movie()->state(), QMovie::Running);
}

TEST_P(JudgingFormTest, a_judge_login_opens_the_form_of_its_side_on_a_session_of_its_own)
{
    meritPanel();
    insertRow(db(), QStringLiteral("PY_SyndicLogin"),
              {{"SenateId", 1},
               {"username", QStringLiteral("judge")},
               {"password", QStringLiteral("0001")},
               {"EnterSign", QStringLiteral("0")}});
    // The login window is given no session, so the file names the test's own database for it.
    startup::LoginFile::writeReporting({m_db->dataSource(), QStringLiteral("judge"), m_db->dbName()});
    // Puts the real form behind the opener hook that the login calls. The hook is emptied again
    // straight after the login, so that it does not stay set for other tests.
    installJudgingForm();
    Frm_PS_Login login;
    login.show();
    login.Text3->setText(QStringLiteral("0001"));
    login.DoJudgeLogin();
    setJudgingFormOpener({});

    // The login returns no pointer, so the form is looked up among the top-level windows. The
    // unique_ptr takes it over and deletes it at the end of the test.
    std::unique_ptr<JudgingForm> form;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* opened = qobject_cast<JudgingForm*>(window))
            form.reset(opened);
    }
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->objectName(), QStringLiteral("Frm_PS_ZCPY"));
    EXPECT_EQ(form->usenateid, 1);
    EXPECT_EQ(form->UWorkState, QStringLiteral("0"));
    // The form holds a session object of its own, so it does not depend on the fixture's or on the
    // login window.
    EXPECT_NE(&form->session(), &m_session);
    EXPECT_EQ(form->session().LoginPassword, QStringLiteral("0001"));
    form->Timer1_Timer();
    EXPECT_EQ(names(*form), QStringList({"赵一", "钱二"}));
}

// Needs neither fixture nor database, as both functions are static and work on text alone.
TEST(JudgingFormCodes, checkCur_joins_codes_of_a_list_longer_than_four)
{
    struct Case
    {
        const char* list;
        const char* subjects;
        const char* titles;
    };
    // A list of up to four characters comes back unchanged, even "1:2" with its colon. "01:02" has
    // five, so its colon is replaced by a piece of condition. The result has no quote at its start
    // or end, so the text around it must supply both.
    for (const Case& c : {Case{"", "", ""}, Case{"0101", "0101", "0101"}, Case{"1:2", "1:2", "1:2"},
                          Case{"01:02", "01' or  A0164 ='02", "01' or  a1301 ='02"},
                          Case{"0101:0102:0103", "0101' or  A0164 ='0102' or  A0164 ='0103",
                               "0101' or  a1301 ='0102' or  a1301 ='0103"}}) {
        EXPECT_EQ(JudgingForm::checkCurZY(QString::fromUtf8(c.list)), QString::fromUtf8(c.subjects));
        EXPECT_EQ(JudgingForm::checkCurCH(QString::fromUtf8(c.list)), QString::fromUtf8(c.titles));
    }
}

// TEST_P bodies run only once the suite is instantiated; this line does it, with the engine as the
// parameter.
ZCPS_ON_BOTH_ENGINES(JudgingFormTest);

} // namespace
} // namespace zcps::judging
