/*
 * Builds the two constant descriptions that let the same panel and meeting code serve title and
 * merit evaluations. Each is filled once, on first use, and lives until the program ends, which is
 * why classes such as CurrentPanelStore can hold a plain reference to it. Table names, column
 * names and sort orders are inserted into SQL text as they stand, so they must match the database
 * schema. A new field has to be set in both functions unless its default in the struct suits both.
 */
#include "panel/EvaluationKind.h"

namespace zcps::panel {

const EvaluationKind& EvaluationKind::title()
{
    // The lambda fills a mutable object and the static keeps it as const. C++ runs this
    // initialisation once, even when several threads make the first call together.
    static const EvaluationKind kind = [] {
        EvaluationKind k;
        k.evaluation = Evaluation::Title;
        // windowName() puts this in front of a base name: "ChooseSyndic" becomes
        // "Frm_ZCPS_ChooseSyndic".
        k.windowPrefix = QStringLiteral("Frm_ZCPS_");
        k.panelTable = QStringLiteral("ZC_Senate");
        k.membershipTable = QStringLiteral("ZC_SyndicPersonList");
        k.accountTable = QStringLiteral("ZC_SyndicLogin");
        k.currentTable = QStringLiteral("ZC_SysInformation");
        k.ballotTable = QStringLiteral("ZC_Ballot_Information");
        k.codeColumn = QStringLiteral("Ps_ZG");
        k.codeSet = QStringLiteral("AM");
        k.unitTable = QStringLiteral("sr_PS_Department");
        k.poolFlag = QStringLiteral("ZC_SelectedSign");
        k.panelListOrder = QStringLiteral("Ps_Year, Ps_ZG, Ps_XK");
        k.currentListOrder = QStringLiteral("Ps_Year, SenateId, Ps_ZG");
        k.codeBoxName = QStringLiteral("txtZG");
        k.codeLabel = QStringLiteral("评审专业资格：");
        k.codeHeading = QStringLiteral("评审专业资格");
        k.emptyCodesMessage = QStringLiteral("评审专业资格没有设置！");
        k.yearPreselected = false;
        k.pendingCoversSubtree = true;
        // In pool mode, cmd3_Click() of Frm_ChooseSyndic reads this to decide whether ">>" goes
        // straight on to Save_Click().
        k.moveAllSaves = true;
        k.currentListColumns = {QStringLiteral("评审年度"), QStringLiteral("评审专业资格"),
                                QStringLiteral("评审会名称")};
        // The columns below must belong to this table, as ResultEditStore::save() combines
        // candidateTable and resultColumn in one UPDATE. ResultEditStore::candidates() spells out
        // several of the same names in its own SQL, so a rename has to be made there too.
        k.candidateTable = QStringLiteral("A001A001");
        k.candidateCodeColumn = QStringLiteral("C0143");
        k.judgesColumn = QStringLiteral("C0104");
        k.agreeColumn = QStringLiteral("C0105");
        k.disagreeColumn = QStringLiteral("C0106");
        k.abstainColumn = QStringLiteral("C0107");
        k.resultColumn = QStringLiteral("C0149");
        k.consoleName = QStringLiteral("Frm_ZCPS_ZCPS");
        k.consoleCaption = QStringLiteral("职称评审");
        k.statusListName = QStringLiteral("Frm_ZCPS_ZCPS_ShowPers");
        k.restoreName = QStringLiteral("Frm_Data_RS");
        // In milliseconds: five seconds here, three for merit.
        k.countIntervalMs = 5000;
        k.votedLabel = QStringLiteral("已标票人员");
        k.statusMenuItems = {QStringLiteral("显示已投票人员"), QStringLiteral("显示未投票人员"),
                             QStringLiteral("显示在线人员")};
        return k;
    }();
    return kind;
}

const EvaluationKind& EvaluationKind::merit()
{
    static const EvaluationKind kind = [] {
        EvaluationKind k;
        k.evaluation = Evaluation::Merit;
        k.windowPrefix = QStringLiteral("Frm_ZCPY_");
        k.panelTable = QStringLiteral("PY_Senate");
        k.membershipTable = QStringLiteral("PY_SyndicPersonList");
        k.accountTable = QStringLiteral("PY_SyndicLogin");
        k.currentTable = QStringLiteral("PY_SysInformation");
        k.ballotTable = QStringLiteral("PY_Ballot_Information");
        k.codeColumn = QStringLiteral("Ps_CH");
        k.codeSet = QStringLiteral("AQ");
        k.unitTable = QStringLiteral("sr_Py_Department");
        k.poolFlag = QStringLiteral("PY_SelectedSign");
        k.panelListOrder = QStringLiteral("Ps_Year, SenateId, Ps_CH");
        k.currentListOrder = QStringLiteral("Ps_Year, SenateId, Ps_CH");
        k.codeBoxName = QStringLiteral("TxtCH");
        k.codeLabel = QStringLiteral("评审荣誉称号：");
        k.codeHeading = QStringLiteral("评审荣誉称号");
        k.emptyCodesMessage = QStringLiteral("参评荣誉称号没有设置！");
        k.yearPreselected = true;
        // This flag and the next default to true in the struct, so merit has to switch them off
        // explicitly.
        k.pendingCoversSubtree = false;
        k.moveAllSaves = false;
        k.currentListColumns = {QStringLiteral("评审年度"), QStringLiteral("评审荣誉称号名称")};
        // Rows here stand for a person and one honour title, so a person with two titles has two
        // rows and two separate results.
        k.candidateTable = QStringLiteral("A013A002");
        k.candidateCodeColumn = QStringLiteral("A1301");
        k.judgesColumn = QStringLiteral("A1303");
        k.agreeColumn = QStringLiteral("A1304");
        k.disagreeColumn = QStringLiteral("A1305");
        k.abstainColumn = QStringLiteral("A1306");
        k.resultColumn = QStringLiteral("A1302");
        // The title kind leaves this field empty, so test it before putting it into a statement.
        k.countDateColumn = QStringLiteral("A1307");
        k.consoleName = QStringLiteral("Frm_ZCPY_PYPS");
        k.consoleCaption = QStringLiteral("评优评审");
        k.statusListName = QStringLiteral("Frm_ZCPY_PYPS_Voted");
        k.restoreName = QStringLiteral("Frm_ZCPY_TPData_RS");
        k.countIntervalMs = 3000;
        k.votedLabel = QStringLiteral("已投票人员");
        k.statusMenuItems = {QStringLiteral("已投票人员"), QStringLiteral("未投票人员"),
                             QStringLiteral("在线人员")};
        return k;
    }();
    return kind;
}

const EvaluationKind& EvaluationKind::of(Evaluation evaluation)
{
    // Whatever is not Title gets the merit description, so a further enumerator would need its own
    // branch.
    return evaluation == Evaluation::Title ? title() : merit();
}

} // namespace zcps::panel
