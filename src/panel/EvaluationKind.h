#pragma once

#include <QString>
#include <QStringList>

namespace zcps::panel {

enum class Evaluation
{
    Title,
    Merit
};

// What tells the title evaluation's panels, judges and meetings from the merit evaluation's: the
// tables, the panel's code column and code set, the unit table, the judge-pool flag, the orders of
// the panel lists, and the texts that differ between the two sides' windows.
struct EvaluationKind
{
    Evaluation evaluation = Evaluation::Title;
    QString windowPrefix; // "Frm_ZCPS_" / "Frm_ZCPY_"

    QString panelTable;      // ZC_Senate / PY_Senate
    QString membershipTable; // ZC_SyndicPersonList / PY_SyndicPersonList
    QString accountTable;    // ZC_SyndicLogin / PY_SyndicLogin
    QString currentTable;    // ZC_SysInformation / PY_SysInformation
    QString ballotTable;     // ZC_Ballot_Information / PY_Ballot_Information
    QString codeColumn;      // the panel's code list: Ps_ZG (qualifications) / Ps_CH (honour titles)
    QString codeSet;         // "AM" / "AQ"
    QString unitTable;       // sr_PS_Department / sr_Py_Department
    QString poolFlag;        // ZC_SelectedSign / PY_SelectedSign

    // ORDER BY of the panel list of the panel window and the judge account dialog, and of the
    // current-panel dialog.
    QString panelListOrder;
    QString currentListOrder;

    // Panel window.
    QString codeBoxName;          // txtZG / TxtCH
    QString codeLabel;            // "评审专业资格：" / "评审荣誉称号："
    QString codeHeading;          // list column: "评审专业资格" / "评审荣誉称号"
    QString emptyCodesMessage;    // "评审专业资格没有设置！" / "参评荣誉称号没有设置！"
    bool yearPreselected = false; // the year box opens on the current year (merit)

    // Judge-pool dialog: the pending list covers the units below the clicked one too (title), and
    // ">>" saves at once (title).
    bool pendingCoversSubtree = true;
    bool moveAllSaves = true;

    // Current-panel dialog: the list's columns (the merit list leaves out the panel name).
    QStringList currentListColumns;

    // Meeting: the candidate rows (one per person, or one per honour title) and their columns.
    QString candidateTable;      // A001A001 / A013A002
    QString candidateCodeColumn; // C0143 / A1301
    QString judgesColumn;        // C0104 / A1303
    QString agreeColumn;         // C0105 / A1304
    QString disagreeColumn;      // C0106 / A1305
    QString abstainColumn;       // C0107 / A1306
    QString resultColumn;        // C0149 / A1302
    QString countDateColumn;     // merit only: A1307

    // Meeting console and its windows.
    QString consoleName;         // Frm_ZCPS_ZCPS / Frm_ZCPY_PYPS
    QString consoleCaption;      // "职称评审" / "评优评审"
    QString statusListName;      // Frm_ZCPS_ZCPS_ShowPers / Frm_ZCPY_PYPS_Voted
    QString restoreName;         // Frm_Data_RS / Frm_ZCPY_TPData_RS
    int countIntervalMs = 5000;  // the console's count timer
    QString votedLabel;          // status list view 1: "已标票人员" / "已投票人员"
    QStringList statusMenuItems; // the console's three status-list entries, views 1-3

    [[nodiscard]] bool isTitle() const { return evaluation == Evaluation::Title; }
    // "Frm_ZCPS_" or "Frm_ZCPY_" followed by base.
    [[nodiscard]] QString windowName(const QString& base) const { return windowPrefix + base; }

    static const EvaluationKind& title();
    static const EvaluationKind& merit();
    static const EvaluationKind& of(Evaluation evaluation);
};

} // namespace zcps::panel
