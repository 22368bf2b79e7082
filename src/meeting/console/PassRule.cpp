#include "meeting/console/PassRule.h"

namespace zcps::meeting {

bool PassRule::passes(int agree, int judges)
{
    // Whole numbers, so no rounding of 2/3 can let exactly two thirds through.
    return judges > 0 && 3LL * agree > 2LL * judges;
}

QString PassRule::decision(int agree, int judges)
{
    return passes(agree, judges) ? QStringLiteral("01") : QStringLiteral("02");
}

} // namespace zcps::meeting
