#pragma once

#include <QString>

namespace zcps {
class Session;
}

// What the backup and restore dialogs share.
namespace zcps::shell {

// The note of both dialogs on where the backup file lies.
[[nodiscard]] QString serverPathNote();

// A restore given up because other programs kept the database busy.
[[nodiscard]] QString singleUserMessage();

// The name a default backup file begins with: the server database's name, or the database
// file's own name when the session works on a file without one.
[[nodiscard]] QString backupDatabaseName(const Session& session);

// A path as the user gave it, a relative one taken inside the program folder.
[[nodiscard]] QString programFolderPath(const QString& path);

// Opens the session's main connection again the way the login did, showing the login's message
// when that fails.
void reopenMainConnection(Session& session);

} // namespace zcps::shell
