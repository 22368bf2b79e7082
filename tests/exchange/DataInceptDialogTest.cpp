/*
 * Drives the receive dialog through its public methods, with scripted file pickers, unit pickers
 * and message boxes, and checks the labels, the messages and the rows that reach the database. A
 * typical test makes a package file, opens it, picks a unit and receives it; others stop where a
 * refusal is expected. An answer has to be queued in ScriptedUi before the call that brings up its
 * dialog. The fixture fills two separate unit tables, one for the merit side and one for the title
 * side, so that a test can tell which of them was offered.
 */
#include "exchange/DataPackage.h"
#include "exchange/ExchangeWindows.h"
#include "exchange/Frm_DataIncept.h"
#include "FileFaults.h"
#include "ReceiveFixture.h"
#include "ScriptedUi.h"
#include "startup/Frm_CodeView.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "ui/WindowFactories.h"
#include "zip/BrellinZip.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace zcps;
using exchange::Frm_DataIncept;
using exchange::PackageHeader;
using test::column;
using test::PackageFile;
using test::ScriptedUi;
using Kind = ScriptedUi::Call::Kind;

namespace {

const QString kTitle = QStringLiteral("数据接收");

// The count is passed as text, so a test can also build a header whose count is no number.
PackageHeader header(const char* kind, const char* count, const char* types)
{
    return PackageHeader{QString::fromUtf8(kind), QStringLiteral("外县教育局"), QString::fromLatin1(count),
                         QString::fromLatin1(types)};
}

QVariantMap person(const char* unitCode, const char* id, const char* name)
{
    return test::named(name, test::setRow(unitCode, id, 100));
}

using test::unitRow;

// Picks the unit with this code in the code picker.
ScriptedUi::DialogScript pickUnit(const QString& code)
{
    // The script runs after pickUnit has returned, so it keeps its own copy of the code.
    return [code](QDialog& d) {
        // Casting to a reference throws std::bad_cast when some other dialog was opened, so a
        // wrong picker cannot go unnoticed.
        auto& view = dynamic_cast<startup::Frm_CodeView&>(d);
        // The picker's node keys carry the prefix "UN": unit 0105 is the node "UN0105".
        view.Tv1_NodeClick(view.findNode(QStringLiteral("UN") + code));
        return view.result();
    };
}

class DataInceptDialog : public test::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp only leaves that function, so this one has to return as well
        // before it uses the connection.
        if (IsSkipped())
            return;
        for (const QVariantMap& u : {unitRow("01", "教育局", "UN"), unitRow("0105", "城关中心小学", "01")})
            test::insertRow(m_session.MainConnection, QStringLiteral("sr_Py_Department"), u);
        // Unit 09 is put only into the title side's table, so it can be picked only when the
        // dialog reads that table.
        test::insertRow(m_session.MainConnection, QStringLiteral("sr_PS_Department"),
                        unitRow("09", "职称单位", "UN"));
    }

    // A two-type summary package of one unit with two persons and a judge.
    QString summaryPackage(const QString& name = QStringLiteral("汇总.JYK"))
    {
        PackageFile p(QStringLiteral("make/summary.mdb"));
        p.insert(QStringLiteral("sr_Py_Department"), unitRow("3", "外县教育局", "UN"));
        p.insert(QStringLiteral("A001A002"), person("3", "X", "张三"));
        p.insert(QStringLiteral("A001A002"), person("3", "Y", "李四"));
        p.insert(QStringLiteral("A001A003"), person("3", "J", "王五"));
        // The counts follow the order of the types: "2,1" with "A002,A003" stands for the two rows
        // in A001A002 and the one in A001A003.
        return p.pack(header("评优、评委汇总上报数据", "2,1", "A002,A003"), name);
    }

    QString personalPackage(const char* kind, const char* count, const char* type, const QString& name)
    {
        PackageFile p(QStringLiteral("make/personal.mdb"));
        // Only the first four characters of the type go into the table name, so "A002,A003" still
        // puts its one person into A001A002.
        p.insert(QStringLiteral("A001") + QString::fromLatin1(type).left(4), person("666", "P", "周海燕"));
        return p.pack(header(kind, count, type), name);
    }

    void open(Frm_DataIncept& dialog, ScriptedUi& ui, const QString& file)
    {
        // The file has to be queued before the click, because the picker is answered while
        // SelFile_ButtonClick runs.
        ui.expectFile(file);
        dialog.SelFile_ButtonClick(QStringLiteral("Open"));
    }
};

} // namespace

TEST_P(DataInceptDialog, opens_through_its_factory_and_receives_a_summary_package)
{
    ui::WindowFactories factories;
    exchange::registerExchangeWindows(factories);
    // No parent is passed, so the unique_ptr is the only owner and deletes the window.
    std::unique_ptr<QWidget> window(
        factories.create(QStringLiteral("Frm_DataIncept"), m_session, {}, nullptr));
    auto* dialog = qobject_cast<Frm_DataIncept*>(window.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), kTitle);

    ScriptedUi ui;
    const QString file = summaryPackage();
    open(*dialog, ui, file);
    EXPECT_EQ(ui.callsOf(Kind::File).at(0).file.title, QStringLiteral("打开文件"));
    EXPECT_EQ(ui.callsOf(Kind::File).at(0).file.filter, QStringLiteral("数据文件(*.JYK)|*.jyk"));
    EXPECT_EQ(dialog->Text1->text(), QDir::toNativeSeparators(file));
    // The header's "2,1" is split into two lines of the label, one for each type of the package.
    EXPECT_EQ(dialog->Label2->text(),
              QStringLiteral("\r\n数据类型：评优、评委汇总上报数据\r\n\r\n单位名称：外县教育局\r\n\r\n"
                             "职称参评人数：2人\r\n\r\n评委人数：1人"));
    EXPECT_TRUE(dialog->SelDepartment->isEnabled());

    ui.expectDialog(pickUnit(QStringLiteral("0105")));
    dialog->SelDepartment_ButtonClick(QStringLiteral("Department"));
    EXPECT_EQ(dialog->Text2->text(), QStringLiteral("城关中心小学"));
    EXPECT_EQ(dialog->unitCode(), QStringLiteral("0105"));

    // One answer is queued although two messages follow: the first asks Yes or No, the second only
    // informs.
    ui.expectMessage(ui::Button::Yes);
    dialog->ReceivePackage();
    const auto messages = ui.callsOf(Kind::Message);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, QStringLiteral("是否确认接收【外县教育局】单位的数据？（Y/N）"));
    EXPECT_EQ(messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(messages[1].text, QStringLiteral("数据接收完毕！"));
    EXPECT_EQ(messages[1].title, kTitle);
    EXPECT_EQ(messages[1].icon, ui::Icon::Information);
    // The persons were packed under unit 3 and must arrive under the chosen unit 0105. The
    // expected order is that of the code points: 张 (U+5F20) comes before 李 (U+674E).
    EXPECT_EQ(column(m_session.MainConnection,
                     QStringLiteral("SELECT A0101 || '@' || B0110 FROM A001A002 ORDER BY A0101")),
              (QStringList{QStringLiteral("张三@0105"), QStringLiteral("李四@0105")}));
    // The judge takes the chosen unit too, which shows that the second type of the package was
    // received along with the first.
    EXPECT_EQ(column(m_session.MainConnection, QStringLiteral("SELECT B0110 FROM A001A003")),
              QStringList{QStringLiteral("0105")});
    EXPECT_FALSE(dialog->PBar->isVisible());
    EXPECT_TRUE(dialog->SuperBtn1->isEnabled());

    // Each opening starts empty, even when the opener keeps the dialog.
    dialog->show();
    EXPECT_TRUE(dialog->Text1->text().isEmpty());
    EXPECT_TRUE(dialog->Label2->text().isEmpty());
    EXPECT_TRUE(dialog->unitCode().isEmpty());
    EXPECT_FALSE(dialog->header());
}

namespace {

// Counts the paints of a widget, each with what it showed then.
class PaintLog : public QObject
{
public:
    explicit PaintLog(QWidget* widget, std::function<QString()> shown) : m_shown(std::move(shown))
    {
        widget->installEventFilter(this);
    }
    QStringList painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The text is taken at the moment of painting, because the widget may show something else
        // by the time the test looks at it. A status that was set but never painted leaves no
        // entry.
        if (event->type() == QEvent::Paint)
            painted.append(m_shown());
        // Returning false lets the event go on to the widget, so the log does not disturb the
        // painting.
        return false;
    }

private:
    std::function<QString()> m_shown;
};

} // namespace

TEST_P(DataInceptDialog, paints_the_unzip_status_before_it_unzips_and_the_bar_as_it_goes)
{
    Frm_DataIncept dialog(m_session);
    dialog.show();
    // A window that is not yet exposed gets no paint events, so the logs would stay empty without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A file that is checked and refused reports no percent: its status is painted all the same.
    const QString notZip = QDir(test::programFolder()).filePath(QStringLiteral("text.JYK"));
    // The file has the wording of a package header but is no zip archive, so it is refused when it
    // is checked.
    test::writeFile(notZip, "BrellinJQ:评优参评个人信息:x:1:A002");
    struct Case
    {
        QString file;
        bool unzips;
    } cases[] = {{notZip, false}, {summaryPackage(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Both logs live for one round only. Qt drops an event filter when its object is
        // destroyed, so each round sees just its own paints.
        PaintLog label(dialog.Label4, [&] { return dialog.Label4->text(); });
        PaintLog bar(dialog.PBar, [&] { return QString::number(dialog.PBar->value()); });
        ScriptedUi ui;
        open(dialog, ui, c.file);
        EXPECT_TRUE(label.painted.contains(QStringLiteral("正在进行解压......")))
            << label.painted.join(u'|').toStdString();
        // The value must have been painted before the call returned, not merely set. The refused
        // file is left out because it never gets as far as a percentage.
        if (c.unzips)
            EXPECT_TRUE(bar.painted.contains(QStringLiteral("100"))) << bar.painted.join(u'|').toStdString();
        EXPECT_FALSE(dialog.PBar->isVisible());
    }
}

TEST_P(DataInceptDialog, refuses_a_package_that_is_a_device_or_beyond_any_package_before_unzipping)
{
    Frm_DataIncept dialog(m_session);
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("endless.JYK"));
    // Both kinds are made at the same path in turn, and each must be refused with a message that
    // names this path.
    for (const auto kind : {test::EndlessInput::Device, test::EndlessInput::Huge}) {
        test::makeEndlessInput(path, kind);
        ScriptedUi ui;
        open(dialog, ui, path);
        // Exactly one message is expected; after it the path box is still empty and no header is
        // held, as in a new dialog.
        ASSERT_EQ(ui.callsOf(Kind::Message).size(), 1u);
        EXPECT_TRUE(ui.lastMessage().text.contains(QDir::toNativeSeparators(path)))
            << ui.lastMessage().text.toStdString();
        EXPECT_EQ(ui.lastMessage().title, kTitle);
        EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Critical);
        EXPECT_TRUE(dialog.Text1->text().isEmpty());
        EXPECT_FALSE(dialog.header());
    }
}

TEST_P(DataInceptDialog, refuses_what_it_cannot_receive_and_keeps_the_package_it_holds)
{
    Frm_DataIncept dialog(m_session);
    ScriptedUi ui;
    // A valid package is opened first, so that every refusal below has something to leave
    // untouched.
    const QString good = personalPackage("评优参评个人信息", "1", "A002", QStringLiteral("good.JYK"));
    open(dialog, ui, good);
    ASSERT_TRUE(dialog.header());
    // The path of the unzipped database is kept for comparison: a refused file must neither
    // replace it nor delete it.
    const QString held = dialog.packageDatabase();
    EXPECT_TRUE(QFile::exists(held));

    const QString noComment = QDir(test::programFolder()).filePath(QStringLiteral("plain.JYK"));
    {
        // This archive holds a real package database and lacks only the header comment, so nothing
        // else can be the cause of its refusal.
        zip::BrellinZip zip;
        ASSERT_GT(zip.ZipCompress(held, noComment, {}, QStringLiteral("JQ")), 0);
    }
    const QString notZip = QDir(test::programFolder()).filePath(QStringLiteral("text.JYK"));
    {
        QFile f(notZip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BrellinJQ:评优参评个人信息:x:1:A002");
    }
    // The last four have a header at odds with itself: a judge's type under a title applicant's
    // kind, a count that is no number, the title type under a merit summary, and a single count
    // for two types.
    const QString files[] = {
        noComment,
        notZip,
        personalPackage("职称参评个人信息", "1", "A003", QStringLiteral("judge.JYK")),
        personalPackage("评优参评个人信息", "一", "A002", QStringLiteral("words.JYK")),
        personalPackage("评优参评人员汇总上报数据", "1", "A001", QStringLiteral("summary-title.JYK")),
        personalPackage("评优、评委汇总上报数据", "3", "A002,A003", QStringLiteral("one-count.JYK")),
    };
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // Earlier calls are dropped, so the count of one message below covers this file alone.
        ui.clearCalls();
        open(dialog, ui, file);
        ASSERT_EQ(ui.callsOf(Kind::Message).size(), 1u);
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("不是有效的数据文件！"));
        EXPECT_EQ(ui.lastMessage().title, kTitle);
        EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Critical);
        EXPECT_EQ(dialog.Text1->text(), QDir::toNativeSeparators(good));
        EXPECT_EQ(dialog.packageDatabase(), held);
        EXPECT_TRUE(QFile::exists(held));
        // The type list must still be that of the good package, even after a refused file whose
        // header named other types.
        EXPECT_EQ(dialog.typeList(), QStringLiteral("A002"));
    }
}

TEST_P(DataInceptDialog, asks_for_package_and_unit_and_refuses_a_personal_package_of_two)
{
    Frm_DataIncept dialog(m_session);
    ScriptedUi ui;
    EXPECT_FALSE(dialog.SelDepartment->isEnabled());
    dialog.SelDepartment_ButtonClick(QStringLiteral("Department")); // no picker: nothing is open
    // With neither package nor unit chosen, the missing package is reported first; the missing
    // unit comes up only once a package is open.
    dialog.ReceivePackage();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("请选择要接收的数据文件！"));
    EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Warning);

    // A personal package that claims two persons opens normally and shows its count. It is refused
    // only later, on receiving, after the question has been answered with Yes.
    open(dialog, ui, personalPackage("评优参评个人信息", "2", "A002", QStringLiteral("two.JYK")));
    EXPECT_TRUE(dialog.Label2->text().endsWith(QStringLiteral("\r\n人员数量：2人")));
    dialog.ReceivePackage();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("单位信息不能为空！"));

    ui.expectDialog([](QDialog&) { return int(QDialog::Rejected); }); // closed without a unit
    dialog.SelDepartment_ButtonClick(QStringLiteral("Department"));
    EXPECT_TRUE(dialog.unitCode().isEmpty());
    ui.expectDialog(pickUnit(QStringLiteral("0105")));
    dialog.SelDepartment_ButtonClick(QStringLiteral("Department"));

    // The earlier warnings are dropped here, so that the question and the refusal are messages 0
    // and 1.
    ui.clearCalls();
    ui.expectMessage(ui::Button::Yes);
    dialog.ReceivePackage();
    const auto messages = ui.callsOf(Kind::Message);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, QStringLiteral("是否要接收【Pellaro】数据？（Y/N）"));
    EXPECT_EQ(messages[1].text, QStringLiteral("个人版上报数据大于1人，可能存在错误数据！信息无法接收！"));
    EXPECT_EQ(messages[1].title, QStringLiteral("数据接收错误"));
    // Yes was answered, yet no person may have been stored.
    EXPECT_EQ(column(m_session.MainConnection, QStringLiteral("SELECT count(*) FROM A001A002")),
              QStringList{QStringLiteral("0")});

    // A title applicant's package takes its unit from the title side's units; the unit chosen
    // from the other table does not carry over.
    open(dialog, ui, personalPackage("职称参评个人信息", "1", "A001", QStringLiteral("title.JYK")));
    EXPECT_TRUE(dialog.unitCode().isEmpty());
    ui.expectDialog(pickUnit(QStringLiteral("09")));
    dialog.SelDepartment_ButtonClick(QStringLiteral("Department"));
    ui.expectMessage(ui::Button::Yes);
    dialog.ReceivePackage();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("数据接收完毕！"));
    EXPECT_EQ(column(m_session.MainConnection, QStringLiteral("SELECT A0101 || '@' || B0110 FROM A001A001")),
              QStringList{QStringLiteral("周海燕@09")});
}

TEST_P(DataInceptDialog, failed_receive_shows_the_error_and_changes_nothing)
{
    Frm_DataIncept dialog(m_session);
    ScriptedUi ui;
    PackageFile p(QStringLiteral("make/broken.mdb"));
    p.insert(QStringLiteral("sr_Py_Department"), unitRow("3", "外县教育局", "UN"));
    p.insert(QStringLiteral("A001A002"), person("3", "X", "张三"));
    // The added column exists only in the package's table, so the receive starts normally and then
    // fails on this table.
    p.db().execute(QStringLiteral("ALTER TABLE A025A002 ADD COLUMN Extra TEXT"));
    open(dialog, ui, p.pack(header("评优参评人员汇总上报数据", "1", "A002"), QStringLiteral("broken.JYK")));
    ui.expectDialog(pickUnit(QStringLiteral("0105")));
    dialog.SelDepartment_ButtonClick(QStringLiteral("Department"));

    // The snapshot is taken after the unit was picked and just before the receive, so an equal one
    // at the end means that nothing of the failed receive remains.
    const auto before = test::snapshot(m_session.MainConnection);
    ui.expectMessage(ui::Button::Yes);
    dialog.ReceivePackage();
    const QStringList lines = ui.lastMessage().text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("数据接收失败！"));
    // 42703 is the SQLSTATE for an undefined column, and the same number is expected whichever
    // engine the test runs on.
    EXPECT_EQ(lines[1], QStringLiteral("错误号：42703"));
    // Only the label and the column's name are checked, so the rest of the description may be
    // worded differently by each engine.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("错误描述："))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("Extra")));
    EXPECT_EQ(ui.lastMessage().title, kTitle);
    EXPECT_EQ(test::snapshot(m_session.MainConnection), before);
}

TEST_P(DataInceptDialog, a_package_whose_database_cannot_be_opened_stops_at_the_connection)
{
    Frm_DataIncept dialog(m_session);
    ScriptedUi ui;
    const QString member = QDir(test::programFolder()).filePath(QStringLiteral("bad/~Temp.mdb"));
    QDir().mkpath(QFileInfo(member).absolutePath());
    {
        QFile f(member);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These bytes are no database, but they are packed under a valid header below. The package
        // therefore opens and a unit can be picked, and the fault shows only when the receive
        // connects to it.
        f.write(QByteArray(4096, 'x'));
    }
    const QString file = QDir(test::programFolder()).filePath(QStringLiteral("bad.JYK"));
    {
        zip::BrellinZip zip;
        // The archive is put together by hand here, since PackageFile would pack a database that
        // works.
        ASSERT_TRUE(exchange::DataPackage::CompressWithComment(
            zip, member, file, header("评优参评个人信息", "1", "A002").text()));
    }
    open(dialog, ui, file);
    ui.expectDialog(pickUnit(QStringLiteral("0105")));
    dialog.SelDepartment_ButtonClick(QStringLiteral("Department"));
    ui.expectMessage(ui::Button::Yes);
    dialog.ReceivePackage();
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("数据连接错误"));
    EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Critical);
    // One line break means two lines of text, unlike the three lines of a receive that fails after
    // connecting.
    EXPECT_EQ(ui.lastMessage().text.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(column(m_session.MainConnection, QStringLiteral("SELECT count(*) FROM A001A002")),
              QStringList{QStringLiteral("0")});
}

// Tests written with TEST_P do not run until their suite is instantiated, so a new one in this
// suite needs no further registration but depends on this line.
ZCPS_ON_BOTH_ENGINES(DataInceptDialog);
