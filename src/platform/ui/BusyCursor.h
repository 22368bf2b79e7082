#pragma once

namespace zcps::ui {

// Shows the hourglass for the guard's lifetime (or until restore()), also when a job throws.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Puts the normal cursor back before the guard ends (a message in the middle of a job).
    void restore();

private:
    bool m_active = true;
};

} // namespace zcps::ui
