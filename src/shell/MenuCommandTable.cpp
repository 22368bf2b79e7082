/*
 * Builds the menu tables of the three main windows as plain data and hands them out by reference.
 * Small helpers make single entries, and two builders stream these into menus: evaluationTable()
 * serves both the title and the merit side, unitsTable() the unit-summary window. An entry says
 * what to do through its MenuCommand, which holds a job, the name of a target, or both; nothing is
 * carried out here. Each table is built on first request, kept in a function-local static and
 * constant from then on, so the pointers that item() returns into it stay valid.
 */
#include "shell/MenuCommandTable.h"

#include "panel/EvaluationKind.h"

namespace zcps::shell {

namespace {

// Job::None together with a target marks an entry that opens something by name. On the title side
// 单位管理 thus becomes the command {None, "Frm_DepartmentManage", Modal, {UWhoUseFrom: "ZCPS"}}.
MenuItem window(const QString& name, const QString& caption, const QString& key, const QString& target,
                ShowMode mode = ShowMode::Modal, const QVariantMap& members = {})
{
    return MenuItem{name, caption, key, false, MenuCommand{Job::None, target, mode, members}};
}

// A job may still name a target: OpenPersonList gets the list window of its side, while Exit
// leaves the target empty. The members stay empty, so a job that needs preset values must have
// them set on the returned item.
MenuItem job(const QString& name, const QString& caption, const QString& key, Job job,
             const QString& target = {}, ShowMode mode = ShowMode::Modal)
{
    return MenuItem{name, caption, key, false, MenuCommand{job, target, mode, {}}};
}

// A separator has no caption, key or command, but it does have a name, so item() finds it like any
// entry.
MenuItem separator(const QString& name)
{
    return MenuItem{name, {}, {}, false, {}};
}

// Taken by value, so the caller's item, such as the const `papers` or `total`, is left as it was
// and a flagged copy comes back. A hidden entry remains in the table and item() still returns it;
// code that must not offer it has to look at the flag.
MenuItem hidden(MenuItem item)
{
    item.hidden = true;
    return item;
}

// The judges' login: one window, kept, working on a connection of its own.
MenuItem judgeLogin()
{
    MenuItem item = window(QStringLiteral("mnuWebBallot"), QStringLiteral("录入投票结果"), {},
                           QStringLiteral("Frm_PS_Login"), ShowMode::ModelessKept);
    // window() has no parameter for this flag, so it is set on the finished item. No other entry
    // in these tables sets it.
    item.command.ownSession = true;
    return item;
}

// Shorthand for a single preset value; a map with more than one is written out where it is used.
QVariantMap member(const QString& name, const QVariant& value)
{
    return QVariantMap{{name, value}};
}

// The title and merit main windows differ in names, captions and a few items; the rest is shared.
MainWindowTable evaluationTable(OfficeSide side)
{
    // Every difference between the two sides hangs on this flag or on `kind`. Whatever is not
    // Title counts as merit, so Units must not be passed in; its table comes from unitsTable().
    const bool t = side == OfficeSide::Title;
    const panel::EvaluationKind& kind = evaluationKind(side);
    // Window names of this side: "Frm_ZCPS_<name>" or "Frm_ZCPY_<name>".
    const auto own = [&kind](const QString& name) { return kind.windowName(name); };

    MainWindowTable table;
    table.side = side;
    table.windowName = t ? QStringLiteral("Frm_ZCPS_Main") : QStringLiteral("Frm_ZCPY_Main");
    table.caption = t ? QStringLiteral("教师职称评审管理系统") : QStringLiteral("教师评优评审管理系统");

    Menu system{QStringLiteral("mnu33"), QStringLiteral("系统设置(&S)"), false, {}};
    system.items << window(QStringLiteral("mnu_SetUserPwd"), QStringLiteral("设置用户名及口令"),
                           QStringLiteral("Ctrl+U"), QStringLiteral("Frm_UserManage"))
                 << window(QStringLiteral("mnu_SetSysSenateInfo"), QStringLiteral("设置评审议题"),
                           QStringLiteral("Ctrl+Y"), own(QStringLiteral("SetSysInfo")));
    // Left out on the title side, not hidden, so item("mnu_SetOrder") gives nullptr there. The
    // chain is split at this point because the entry has to stand before the separator mnu05.
    if (!t)
        system.items << window(QStringLiteral("mnu_SetOrder"), QStringLiteral("设置人员排序"), {},
                               QStringLiteral("Frm_ZCPY_SetOrder"));
    system.items << separator(QStringLiteral("mnu05"))
                 << job(QStringLiteral("mnu_Exit"),
                        t ? QStringLiteral("退                     出") : QStringLiteral("退   出"),
                        QStringLiteral("Ctrl+E"), Job::Exit);

    Menu transfer{QStringLiteral("mnu01"), QStringLiteral("数据传递(&T)"), false, {}};
    // On the merit side a hidden copy of this entry goes into the menu. It keeps its place and
    // name, so a lookup by name succeeds on both sides.
    const MenuItem papers = job(QStringLiteral("mnu_SendDiscourseData"),
                                t ? QStringLiteral("发送论文数据") : QStringLiteral("发送论文投票信息"), {},
                                Job::ExportPaperData);
    // The window that receives C/S data has the same target on both sides but not the same mode:
    // ModalKept for title, Modal for merit.
    transfer.items << (t ? papers : hidden(papers))
                   << job(QStringLiteral("mnu_SendUpdateDB"), QStringLiteral("发送Olvenar更新数据"), {},
                          Job::ExportUpdateData)
                   << separator(QStringLiteral("mnu29"))
                   << window(QStringLiteral("mnu_ReceiveCsData"), QStringLiteral("接收C/S版上报数据"), {},
                             QStringLiteral("Frm_DataIncept"), t ? ShowMode::ModalKept : ShowMode::Modal)
                   << window(QStringLiteral("mnu_ReceiveBsData"), QStringLiteral("接收B/S版上报数据"), {},
                             QStringLiteral("Frm_ReceiveBS_Welcome"));

    Menu information{QStringLiteral("mnu06"), QStringLiteral("信息管理(&I)"), false, {}};
    // The same unit window is the target in all three tables, and UWhoUseFrom tells the uses
    // apart: "ZCPS" for title, "PYJL" for merit and "HZB" in unitsTable().
    information.items << window(QStringLiteral("mnu_DepartmentManage"), QStringLiteral("单位管理"),
                                QStringLiteral("Ctrl+D"), QStringLiteral("Frm_DepartmentManage"),
                                ShowMode::Modal,
                                member(QStringLiteral("UWhoUseFrom"),
                                       t ? QStringLiteral("ZCPS") : QStringLiteral("PYJL")))
                      << job(QStringLiteral("mnu_PersonManage"), QStringLiteral("人员管理"),
                             QStringLiteral("Ctrl+P"), Job::OpenPersonList, own(QStringLiteral("PersList")));

    Menu judges{QStringLiteral("mnu09"), QStringLiteral("评委管理(&P)"), false, {}};
    judges.items << window(QStringLiteral("mnu_ChooseSyndic"),
                           t ? QStringLiteral("选择评审评委") : QStringLiteral("选择评优评委"), {},
                           own(QStringLiteral("ChooseSyndic")))
                 << window(QStringLiteral("mnu_SetSenate"),
                           t ? QStringLiteral("分配评审评委") : QStringLiteral("分配评优评委"), {},
                           own(QStringLiteral("SetSenate")))
                 << window(QStringLiteral("mnu_SetLogging"), QStringLiteral("用户登录设置"), {},
                           own(QStringLiteral("SetSyndicPassWord")))
                 << window(QStringLiteral("mnu_AddBlackSign"), QStringLiteral("添加黑名单"), {},
                           own(QStringLiteral("AddBlackSign")));

    Menu meeting{QStringLiteral("mnu13"),
                 t ? QStringLiteral("评审管理(&N)") : QStringLiteral("评优管理(&N)"),
                 false,
                 {}};
    // Some names here depend on the side, and a lookup must use the right one: item("mnu_ZCPS")
    // finds the console entry in the title table but gives nullptr in the merit table, where it is
    // called mnu_PYPS. The menu's last separator and its last entry differ in the same way.
    meeting.items << job(t ? QStringLiteral("mnu_ZCPS") : QStringLiteral("mnu_PYPS"),
                         t ? QStringLiteral("职称评审") : QStringLiteral("评优评审"), {},
                         Job::OpenMeetingConsole, kind.consoleName, ShowMode::Modeless)
                  << window(QStringLiteral("mnu_PrintTicket"), QStringLiteral("打印表决票"), {},
                            own(QStringLiteral("PrintTicket")), ShowMode::Modeless)
                  << judgeLogin()
                  << window(QStringLiteral("mnu_EditPsResult"), QStringLiteral("修改投票结果"), {},
                            own(QStringLiteral("EditPsResult")));
    // Title side only. Entries appear in the order they are streamed, so this statement has to
    // stay between the two chains to keep its place before the separator mnu30.
    if (t)
        meeting.items << window(QStringLiteral("menuPrintXKGroup"), QStringLiteral("生成学科组表决票"), {},
                                QStringLiteral("Frm_ZCPS_PrintTickets"), ShowMode::Modeless);
    meeting.items << separator(QStringLiteral("mnu30"))
                  << window(QStringLiteral("mnu_MakeAffiche"), QStringLiteral("生成公示信息"), {},
                            own(QStringLiteral("Affiche")), ShowMode::Modeless)
                  << separator(t ? QStringLiteral("menuhen") : QStringLiteral("mnu40"));
    meeting.items << window(t ? QStringLiteral("menuRD") : QStringLiteral("mnuRD"),
                            t ? QStringLiteral("评委投票数据提交") : QStringLiteral("投票数据恢复"), {},
                            kind.restoreName);

    // The third value hides the whole menu on the merit side, where its one entry is hidden as
    // well.
    Menu statistics{
        QStringLiteral("mnu16"), t ? QStringLiteral("数据统计(&T)") : QStringLiteral("数据统计"), !t, {}};
    // The merit copy also loses its shortcut, so Ctrl+T belongs to no entry in that table.
    const MenuItem total =
        window(QStringLiteral("mnu_Total"), QStringLiteral("报表统计"),
               t ? QStringLiteral("Ctrl+T") : QString(), QStringLiteral("Frm_ZCPS_TJMain"));
    statistics.items << (t ? total : hidden(total));

    Menu tools{QStringLiteral("mnu_Tools"),
               t ? QStringLiteral("系统工具(&O)") : QStringLiteral("系统工具(&T)"),
               false,
               {}};
    // Both sides share this list; they differ in two captions, the menu's own and that of
    // mnu_CreatePsNo.
    tools.items << job(QStringLiteral("mnu_CreatePsNo"),
                       t ? QStringLiteral("生成评号") : QStringLiteral("生成编号"), {}, Job::CreateNumbers)
                << window(QStringLiteral("mnu_CodeManage"), QStringLiteral("代码维护"), {},
                          QStringLiteral("Frm_ZCPS_CodeManage"))
                << window(QStringLiteral("mnu_DataBaseBackup"), QStringLiteral("数据备份"),
                          QStringLiteral("Ctrl+B"), QStringLiteral("Frm_Backup"))
                << window(QStringLiteral("mnu_DataBaseRestore"), QStringLiteral("数据恢复"),
                          QStringLiteral("Ctrl+R"), QStringLiteral("Frm_Restore"))
                << job(QStringLiteral("mnu_MakeTemplet"), QStringLiteral("生成模板库"), {},
                       Job::BuildTemplateLibrary)
                << window(QStringLiteral("mnu_DataInit"), QStringLiteral("数据初始化"),
                          QStringLiteral("Ctrl+I"), QStringLiteral("Frm_DataInit"))
                << hidden(window(QStringLiteral("mnu_UpdateTools"), QStringLiteral("数据更新"), {},
                                 QStringLiteral("Frm_UpdateTools")));

    // The menus are copied into the table here, in display order. A change to one of the local
    // menus after this line would not reach the table. `buttons` stays empty on both evaluation
    // sides.
    table.menus << system << transfer << information << judges << meeting << statistics << tools;
    return table;
}

// Shares the helpers with evaluationTable() but has its own layout, names and keys, so a change to
// a common entry must be made in both builders. The backup entry, for instance, is mnu_DataBakup
// here and mnu_DataBaseBackup there.
MainWindowTable unitsTable()
{
    MainWindowTable table;
    table.side = OfficeSide::Units;
    table.windowName = QStringLiteral("Frm_Hzb_Main");
    table.caption = QStringLiteral("教师职称评审系统（单位汇总版）");

    Menu transfer{QStringLiteral("mnu01"), QStringLiteral("数据传递"), false, {}};
    transfer.items << window(QStringLiteral("mnu_DataSend"), QStringLiteral("数据发送"),
                             QStringLiteral("Ctrl+S"), QStringLiteral("Frm_DataSend"))
                   << window(QStringLiteral("mnu_DataIncept"), QStringLiteral("数据接收"),
                             QStringLiteral("Ctrl+I"), QStringLiteral("Frm_DataIncept"), ShowMode::ModalKept)
                   << separator(QStringLiteral("mnu03"))
                   << job(QStringLiteral("mnu_Exit"), QStringLiteral("退出"), QStringLiteral("Ctrl+E"),
                          Job::Exit);

    Menu information{QStringLiteral("mnu04"), QStringLiteral("信息管理"), false, {}};
    information.items
        << window(QStringLiteral("mnu_DepartmentManage"), QStringLiteral("单位管理"),
                  QStringLiteral("Ctrl+D"), QStringLiteral("Frm_DepartmentManage"), ShowMode::Modal,
                  member(QStringLiteral("UWhoUseFrom"), QStringLiteral("HZB")))
        << hidden(job(QStringLiteral("mnu_ZcPersManage"), QStringLiteral("职称参评人员管理"), {}, Job::None))
        << hidden(job(QStringLiteral("mnu_PyPersManage"), QStringLiteral("评优参评人员管理"), {}, Job::None))
        << hidden(job(QStringLiteral("mnu_SyndicManage"), QStringLiteral("评委管理"), {}, Job::None))
        << job(QStringLiteral("mnu_PersonManage"), QStringLiteral("人员管理"), QStringLiteral("Ctrl+P"),
               Job::OpenPersonList, QStringLiteral("Frm_Hzb_PersList"));

    Menu print{QStringLiteral("mnu05"), QStringLiteral("打印中心"), true, {}};
    print.items << hidden(job(QStringLiteral("mnu_ZcHmc"), QStringLiteral("职称人员花名册"), {}, Job::None))
                << hidden(job(QStringLiteral("mnu_PyHmc"), QStringLiteral("评优人员花名册"), {}, Job::None))
                << hidden(
                       job(QStringLiteral("mnu_SyndicHmc"), QStringLiteral("评委人员花名册"), {}, Job::None));

    Menu tools{QStringLiteral("mnu07"), QStringLiteral("系统工具"), false, {}};
    // The file backup and restore are jobs without a window of their own, registered by name.
    tools.items << window(QStringLiteral("mnu_DataBakup"), QStringLiteral("数据备份"),
                          QStringLiteral("Ctrl+B"), QStringLiteral("Hzb_DataBakup"))
                << window(QStringLiteral("mnu_DataRestore"), QStringLiteral("数据恢复"),
                          QStringLiteral("Ctrl+R"), QStringLiteral("Hzb_DataRestore"))
                << separator(QStringLiteral("mnu08"))
                << window(QStringLiteral("mnu_SetUserPasWrd"), QStringLiteral("用户名及口令设置"),
                          QStringLiteral("Ctrl+M"), QStringLiteral("Frm_UserManage"))
                << window(QStringLiteral("mnu_DataInit"), QStringLiteral("数据初始化"),
                          QStringLiteral("Ctrl+N"), QStringLiteral("Frm_DataInit"), ShowMode::ModalKept)
                << separator(QStringLiteral("mnu11"))
                << window(QStringLiteral("mnu_SetOrder"), QStringLiteral("设置人员排序"), {},
                          QStringLiteral("Frm_ZCPY_SetOrder"));

    // Unlike evaluationTable(), this builder goes on to fill `buttons`, which item() searches
    // after the menus.
    table.menus << transfer << information << print << tools;

    // The judge editor for one fixed person is a leftover of testing: the button stays hidden.
    table.buttons << hidden(window(QStringLiteral("Command1"), QStringLiteral("Command1"), {},
                                   QStringLiteral("Frm_Hzb_Syndic"), ShowMode::Modal,
                                   QVariantMap{{QStringLiteral("A0100"),
                                                QStringLiteral("DBCCC25F-802E-4B27-9F4E-3E85C059FAEF")},
                                               {QStringLiteral("DwNo"), QStringLiteral("2")}}))
                  << window(QStringLiteral("Command2"), QStringLiteral("查询"), {},
                            QStringLiteral("Frm_QueryMain"), ShowMode::Modal,
                            member(QStringLiteral("UTypeid"), QStringLiteral("A001")));
    return table;
}

} // namespace

// Two kinds for three sides: Units gets the merit kind without any error, so a caller that may
// hold Units has to check the side first.
const panel::EvaluationKind& evaluationKind(OfficeSide side)
{
    return side == OfficeSide::Title ? panel::EvaluationKind::title() : panel::EvaluationKind::merit();
}

// Searches the menus in order, then the buttons, and the first match wins; an entry whose name
// repeats an earlier one could not be reached. The names of the menus themselves are not compared:
// item("mnu05") is a separator in the title table but nullptr in the units table, where mnu05 is a
// menu. The pointer lives no longer than the table it was asked on.
const MenuItem* MainWindowTable::item(const QString& name) const
{
    for (const Menu& menu : menus) {
        for (const MenuItem& entry : menu.items) {
            if (entry.name == name)
                return &entry;
        }
    }
    for (const MenuItem& entry : buttons) {
        if (entry.name == name)
            return &entry;
    }
    // An ordinary result, since the tables hold different names; callers must test for it before
    // using the entry.
    return nullptr;
}

const MainWindowTable& MenuCommandTable::title()
{
    // Built on the first call, and C++ guarantees one initialisation even when several threads
    // arrive together. Later calls return the same object, so a window may keep the reference.
    static const MainWindowTable table = evaluationTable(OfficeSide::Title);
    return table;
}

const MainWindowTable& MenuCommandTable::merit()
{
    static const MainWindowTable table = evaluationTable(OfficeSide::Merit);
    return table;
}

const MainWindowTable& MenuCommandTable::units()
{
    static const MainWindowTable table = unitsTable();
    return table;
}

const MainWindowTable& MenuCommandTable::of(OfficeSide side)
{
    // Units leaves the switch for the shared return below, which gives every path a result. A side
    // added to the enum later would also end up with the units table until it gets a case of its
    // own.
    switch (side) {
    case OfficeSide::Title:
        return title();
    case OfficeSide::Merit:
        return merit();
    case OfficeSide::Units:
        break;
    }
    return units();
}

} // namespace zcps::shell
