#pragma once

#include <QString>

namespace zcps::meeting {

// The fixed two-thirds rule of a meeting: a candidate passes when more than two thirds of the
// panel's judges agreed. Judges who cast no ballot count as not agreeing.
class PassRule
{
public:
    // Strictly more than two thirds: 3 x agree > 2 x judges, in whole numbers (exactly two thirds
    // fails). No judges: nobody passes.
    [[nodiscard]] static bool passes(int agree, int judges);
    // The result code of code set "OA": "01" passed, "02" not passed.
    [[nodiscard]] static QString decision(int agree, int judges);
};

} // namespace zcps::meeting
