#pragma once

#include <QString>

namespace zcps::startup {

// The code the code-table manager offers for a new code, and how many characters its box takes.
struct CodeProposal
{
    bool ok = false; // false: no room left for a code at this place
    QString code;    // first level: the whole code; below a code: the new segment only
    int maxLength = 0;

    // A new first-level code. lastCode: the last first-level code of the set, empty when none;
    // setLength: the set's Length (0 when the set has no row).
    [[nodiscard]] static CodeProposal firstLevel(const QString& lastCode, int setLength);
    // A new code below parentCode. lastChildCode: the parent's last child (the whole code), empty
    // when it has none; setLength is consulted only then.
    [[nodiscard]] static CodeProposal below(const QString& parentCode, const QString& lastChildCode,
                                            int setLength);

    // The leading digits of text read as a number, plus one, without leading zeros ("09" gives
    // "10"; text without leading digits counts as 0). Works on codes of any width.
    [[nodiscard]] static QString nextNumber(const QString& text);
};

} // namespace zcps::startup
