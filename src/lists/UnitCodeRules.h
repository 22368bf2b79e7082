#pragma once

#include <optional>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zcps::lists {

// What the unit tree editor hands the unit edit dialog for a new unit.
struct UnitCodeProposal
{
    int CodeBc = 0;    // segment width of the level; 0 while the level has no unit
    int CodeLen = 10;  // full code length of the level's units; 10 on an empty level
    QString ParentKey; // the parent's code; empty at the top level and below the root
    QString CodeVal;   // the proposal as the editor passes it (before the dialog's zero fill)

    friend bool operator==(const UnitCodeProposal&, const UnitCodeProposal&) = default;
};

// The rules of unit codes: a child's code is its parent's code followed by one segment, all units
// of one level have segments of one width, and a new unit is proposed the level's highest segment
// plus one. Codes are digit texts of any length; numbers are counted on the text.
class UnitCodeRules
{
public:
    // The longest code a unit of a level without units may take.
    static constexpr int FreeLevelLength = 10;

    // A new unit beside the unit `selected`, whose parent is `parent` (empty at the top level);
    // siblings: the codes of the units directly below that parent, the selected one included.
    // The proposal is not cut: at width 2 a highest segment 99 gives 100, which the length check
    // refuses.
    [[nodiscard]] static UnitCodeProposal sibling(const QString& selected, const QString& parent,
                                                  const QStringList& siblings, const QSet<QString>& taken);
    // A new unit below `selected` (empty: below the root); children: the codes of its direct children.
    // Below a unit the proposal is cut to the width; when the cut code is taken already, the lowest
    // free segment from 1 is proposed instead, or nothing when the level is full.
    [[nodiscard]] static UnitCodeProposal child(const QString& selected, const QStringList& children,
                                                const QSet<QString>& taken);

    // The dialog's zero fill: leading zeros up to width; empty, longer texts and width 0 unchanged.
    [[nodiscard]] static QString zeroFill(const QString& value, int width);

    // The message that refuses a typed code of a new unit ("ADDTJ" beside, "ADDXJ" below), or
    // nullopt when it passes. Counts the characters of the text as typed, before trimming.
    [[nodiscard]] static std::optional<QString> entryError(const QString& state, int codeBc, int codeLen,
                                                           const QString& text);

    // Orders digit texts as numbers of any length: a shorter text is the lower one.
    [[nodiscard]] static bool lessCode(const QString& a, const QString& b);
};

} // namespace zcps::lists
