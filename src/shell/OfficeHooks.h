#pragma once

#include <functional>

namespace zcps {
class Session;
}

namespace zcps::shell {

// Jobs of the main windows that other libraries carry out; an item whose job is missing is disabled.
struct OfficeHooks
{
    // The paper export: true when it wrote the paper database and files (it reports its own failures).
    std::function<bool(Session&)> sendDiscourse;

    static OfficeHooks& instance();
};

} // namespace zcps::shell
