/*
 * Holds the one shared set of hooks, created on first use.
 */
#include "shell/OfficeHooks.h"

namespace zcps::shell {

OfficeHooks& OfficeHooks::instance()
{
    static OfficeHooks hooks;
    return hooks;
}

} // namespace zcps::shell
