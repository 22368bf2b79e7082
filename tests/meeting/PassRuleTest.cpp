#include "meeting/console/PassRule.h"

#include <gtest/gtest.h>

namespace zcps::meeting {
namespace {

// The fewest agree votes that pass, for the panel sizes a meeting has.
TEST(PassRule, passes_with_more_than_two_thirds_only)
{
    const int needed[16] = {0, 1, 2, 3, 3, 4, 5, 5, 6, 7, 7, 8, 9, 9, 10, 11};
    for (int judges = 1; judges <= 15; ++judges) {
        SCOPED_TRACE(judges);
        EXPECT_FALSE(PassRule::passes(needed[judges] - 1, judges));
        EXPECT_TRUE(PassRule::passes(needed[judges], judges));
        EXPECT_EQ(PassRule::decision(needed[judges], judges), QStringLiteral("01"));
        EXPECT_EQ(PassRule::decision(needed[judges] - 1, judges), QStringLiteral("02"));
    }
    // Exactly two thirds fails.
    EXPECT_FALSE(PassRule::passes(2, 3));
    EXPECT_FALSE(PassRule::passes(6, 9));
    EXPECT_FALSE(PassRule::passes(0, 0));
}

} // namespace
} // namespace zcps::meeting
