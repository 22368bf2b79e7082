#pragma once

namespace zcps::ui {

// While a database connection waits (a file another program holds locked, a server coming back),
// the program shows the busy cursor and its windows go on painting and ticking; typing and clicks
// wait until the statement is done.
void keepPaintingWhileDatabaseWaits();

} // namespace zcps::ui
