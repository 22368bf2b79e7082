#pragma once

#include <functional>

class QWidget;

namespace zcps {
class Session;
}

namespace zcps::shell {

// Jobs of the main windows that other libraries carry out; an item whose job is missing is disabled.
struct OfficeHooks
{
    // The unit summary's copy of its database file to a chosen file, and back.
    std::function<void(Session&, QWidget* owner)> fileBackup;
    std::function<void(Session&, QWidget* owner)> fileRestore;
    // The paper export: true when it wrote the paper database and files (it reports its own failures).
    std::function<bool(Session&)> sendDiscourse;

    static OfficeHooks& instance();
};

} // namespace zcps::shell
