#include "panel/EvaluationKind.h"

namespace zcps::panel {

const EvaluationKind& EvaluationKind::title()
{
    static const EvaluationKind kind = [] {
        EvaluationKind k;
        k.evaluation = Evaluation::Title;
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
        k.moveAllSaves = true;
        k.currentListColumns = {QStringLiteral("评审年度"), QStringLiteral("评审专业资格"),
                                QStringLiteral("评审会名称")};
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
        k.pendingCoversSubtree = false;
        k.moveAllSaves = false;
        k.currentListColumns = {QStringLiteral("评审年度"), QStringLiteral("评审荣誉称号名称")};
        return k;
    }();
    return kind;
}

const EvaluationKind& EvaluationKind::of(Evaluation evaluation)
{
    return evaluation == Evaluation::Title ? title() : merit();
}

} // namespace zcps::panel
