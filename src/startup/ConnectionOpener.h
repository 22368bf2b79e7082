#pragma once

namespace zcps {
class Session;
}

namespace zcps::startup {

// Opens the session's MainConnection on DataSource (and DbName for a server), closing whatever
// was open first. On failure shows the connection message with the engine's error number and
// text, leaves the connection closed and returns false.
// The file routine stands where the logins open a database file; the server routine where they
// open the shared server database.
bool openFileConnection(Session& session, int timeoutSeconds);
bool openServerConnection(Session& session, int timeoutSeconds);

} // namespace zcps::startup
