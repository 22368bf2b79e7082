/*
 * Holds the settings that make one set of person list code serve three windows. Each accessor
 * builds its row on the first call and returns the same constant object afterwards, so callers may
 * keep a reference to it, as PersonListQueries does. The two merit-side rows start from a common
 * base and add their own captions and flags.
 */
#include "lists/PersonListSide.h"

namespace zcps::lists {

namespace {

// Both merit-side lists show the merit applicants of the merit units, in the merit order.
PersonListSide meritApplicants(const QString& windowName)
{
    // Flags not named here keep the false of their declaration, so a caller sets only what differs
    // in its window.
    PersonListSide s;
    s.windowName = windowName;
    s.applicantType = QStringLiteral("A002");
    s.applicantMenuName = QStringLiteral("mnu_PyPersons");
    s.applicantMenuText = QStringLiteral("评优参评人员");
    s.applicantCaption = QStringLiteral("人员管理 — 评优参评人员");
    s.applicantPrintText = QStringLiteral("评优参评人员呈报表");
    s.unitTable = QStringLiteral("SR_Py_department");
    s.meritOrder = true;
    return s;
}

} // namespace

// The one row without meritOrder: its applicants are read from the person table alone and sorted
// by fixed keys, with no subject join.
const PersonListSide& PersonListSide::title()
{
    static const PersonListSide side = [] {
        PersonListSide s;
        s.windowName = QStringLiteral("Frm_ZCPS_PersList");
        s.applicantType = QStringLiteral("A001");
        s.applicantMenuName = QStringLiteral("mnu_ZcPersons");
        s.applicantMenuText = QStringLiteral("职称参评人员");
        s.applicantCaption = QStringLiteral("人员管理 — 职称参评人员");
        s.applicantPrintText = QStringLiteral("职称参评人员呈报表");
        s.unitTable = QStringLiteral("SR_PS_department");
        s.addText = QStringLiteral("新    增");
        s.delText = QStringLiteral("删    除");
        s.editText = QStringLiteral("编    辑");
        s.hiddenJudgeMenus = true;
        s.highlightRow = true;
        s.countOnSearch = true;
        s.countOnQueryResult = true;
        s.pageSwitchRebuilds = true;
        s.rosterNeedsNodeOnQueryPage = true;
        return s;
    }();
    return side;
}

// subtreeListing stays false, so choosing a unit lists that unit's applicants only.
// judgeResultsByUnit stays false too, which sorts a scheme's judges by OrderID whatever their
// unit.
const PersonListSide& PersonListSide::unitSummary()
{
    static const PersonListSide side = [] {
        PersonListSide s = meritApplicants(QStringLiteral("Frm_Hzb_PersList"));
        s.addText = QStringLiteral("新 增");
        s.delText = QStringLiteral("删 除");
        s.editText = QStringLiteral("编 辑");
        s.enterAsTab = true;
        s.refreshNeedsUnit = true;
        s.batchUpdateRefreshes = true;
        s.unitBoxEmptiesGridFirst = true;
        s.conditionAfterFill = true;
        return s;
    }();
    return side;
}

const PersonListSide& PersonListSide::merit()
{
    static const PersonListSide side = [] {
        PersonListSide s = meritApplicants(QStringLiteral("Frm_ZCPY_PersList"));
        s.addText = QStringLiteral("新    增");
        s.delText = QStringLiteral("删    除");
        s.editText = QStringLiteral("编    辑");
        s.rosterNeedsNodeOnQueryPage = true;
        // These three flags change what PersonListQueries composes: the unit code matches as a
        // prefix, a scheme's judges sort by unit first, and a search box of only quotes and "%"
        // counts as filled.
        s.subtreeListing = true;
        s.judgeResultsByUnit = true;
        s.silentEmptySearch = true;
        s.printDropDown = true;
        return s;
    }();
    return side;
}

} // namespace zcps::lists
