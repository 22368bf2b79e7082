#pragma once

#include <QString>

namespace zcps::lists {

// What sets the person lists apart: one row per window (the title side's, the unit-summary
// side's, the merit side's).
struct PersonListSide
{
    QString windowName;        // the window's object name
    QString applicantType;     // the type at opening
    QString applicantMenuName; // the file menu's applicant item
    QString applicantMenuText;
    QString applicantCaption;                // the window caption for the applicants
    QString applicantPrintText;              // mnu_Print for the applicants
    QString unitTable;                       // the unit table of the tree, the unit names and the searches
    QString addText, delText, editText;      // the edit menu's captions
    bool hiddenJudgeMenus = false;           // "评委管理" and "评审管理", built hidden
    bool meritOrder = false;                 // applicants join the subjects and sort by MeritOrderClause
    bool highlightRow = false;               // the clicked list row is painted grey
    bool enterAsTab = false;                 // Enter in the list grid moves on as Tab
    bool countOnSearch = false;              // panel 2 counts a quick search
    bool countOnQueryResult = false;         // panel 2 counts a scheme's result
    bool pageSwitchRebuilds = false;         // a page switch rebuilds the model and empties that page's grid
    bool refreshNeedsUnit = false;           // Refresh on the person page needs a unit chosen
    bool rosterNeedsNodeOnQueryPage = false; // the roster wants a tree node on both pages
    bool batchUpdateRefreshes = false;       // the grid in front is refreshed after a batch update
    bool unitBoxEmptiesGridFirst = false;    // an empty unit box empties the grid before the message
    bool conditionAfterFill = false;         // a scheme's name is written after the grid is filled
    bool subtreeListing = false;             // applicants of a unit's sub-units are listed with it
    bool judgeResultsByUnit = false;         // a scheme's judges are ordered by unit first
    bool silentEmptySearch = false;          // an empty box empties the query grid without a word,
                                             // and a box of only quotes and "%" searches all
    bool printDropDown = false;              // the Print button carries the three roster names

    static const PersonListSide& title();
    static const PersonListSide& unitSummary();
    static const PersonListSide& merit();
};

} // namespace zcps::lists
