/*
 * Builds the proposed backup name and folder and corrects what the two input boxes hold, returning
 * text and messages instead of touching widgets.
 */
#include "shell/maintenance/BackupRules.h"

namespace zcps::shell {
namespace {

constexpr int kMaxFileName = 50;
constexpr int kMaxFolder = 100;

void removeQuotes(RuleOutcome& outcome)
{
    if (!outcome.text.contains(QLatin1Char('\'')))
        return;
    outcome.messages << QStringLiteral("备份文件名称里不能包含'字符");
    outcome.text.remove(QLatin1Char('\''));
}

} // namespace

QString defaultBackupFolder()
{
    return QStringLiteral("Backup/");
}

QString defaultBackupFileName(const QString& dbName, const QString& databaseTime)
{
    // "Data" with "2024-03-05 08:30:00" gives "Data(2024-03-05).Bak".
    return dbName + QLatin1Char('(') + databaseTime.left(10) + QStringLiteral(").Bak");
}

RuleOutcome fileNameRule(const QString& text)
{
    RuleOutcome outcome{text, {}, false};
    // The length is tested before trimming, so surrounding spaces count: 52 characters are cut to
    // their first 50 and then trimmed.
    if (outcome.text.size() > kMaxFileName) {
        outcome.messages << QStringLiteral("备份文件名称不能大于50个字符");
        outcome.text.truncate(kMaxFileName);
        outcome.selectAll = true;
    }
    outcome.text = outcome.text.trimmed();
    removeQuotes(outcome);
    return outcome;
}

RuleOutcome folderRule(const QString& text)
{
    RuleOutcome outcome{text, {}, false};
    // Too long a folder is emptied, not cut, since a shortened path would name a different folder.
    if (outcome.text.trimmed().size() > kMaxFolder) {
        outcome.messages << QStringLiteral("备份文件名称不能大于100个字符");
        outcome.text.clear();
    }
    removeQuotes(outcome);
    return outcome;
}

} // namespace zcps::shell
