#pragma once

#include <QString>
#include <QStringList>

// The backup dialog's defaults and input rules, apart from its widgets.
namespace zcps::shell {

// The proposed backup folder: the database file's folder (up to its last "/"), less its last five
// characters when longer than five, with "Backup/" appended. No file (a server database) gives
// "Backup/" alone, relative to the program folder.
[[nodiscard]] QString defaultBackupFolder(const QString& databaseFile);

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
