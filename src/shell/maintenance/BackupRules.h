#pragma once

#include <QString>
#include <QStringList>

// The backup dialog's defaults and input rules, apart from its widgets.
namespace zcps::shell {

// The proposed backup folder, for a server database and a database file alike: "Backup/",
// relative to the program folder, where the restore dialog looks for backups. The backup is
// written on this machine, so the server's own data folder is no guide.
[[nodiscard]] QString defaultBackupFolder();

// "<name>(<YYYY-MM-DD>).Bak", the date being the first ten characters of the database's time.
[[nodiscard]] QString defaultBackupFileName(const QString& dbName, const QString& databaseTime);

// What a rule makes of a box's text: the text to show, the messages to show first (in order),
// and whether the whole text is then selected.
struct RuleOutcome
{
    QString text;
    QStringList messages;
    bool selectAll = false;
};

// The file-name box: at most 50 characters, trimmed, no "'".
[[nodiscard]] RuleOutcome fileNameRule(const QString& text);
// The folder box: at most 100 characters once trimmed (else emptied), no "'"; not trimmed itself.
[[nodiscard]] RuleOutcome folderRule(const QString& text);

} // namespace zcps::shell
