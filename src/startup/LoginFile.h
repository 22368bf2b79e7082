#pragma once

#include <optional>
#include <QString>

namespace zcps::startup {

// One record of Login.txt: where the last login pointed and who it was. The password is never kept.
struct LoginRecord
{
    QString dataSource; // database file path, or server name
    QString userName;
    QString dbName;
};

// Login.txt in the program folder: three double-quoted fields, comma-separated, CR LF.
class LoginFile
{
public:
    [[nodiscard]] static QString defaultPath();

    // nullopt when the file is missing, unreadable or holds fewer than three fields: the caller
    // then applies its defaults to all three values.
    [[nodiscard]] static std::optional<LoginRecord> read(const QString& path = defaultPath());
    // Why read refuses the file without opening it (no regular file, far too large); empty when
    // it does not. For a message: a refused file is otherwise taken as a missing one.
    [[nodiscard]] static QString refusal(const QString& path = defaultPath());
    // Reads the file as the logins do: a file refused unread is reported (title "提示") and gives
    // nullopt like a missing one.
    [[nodiscard]] static std::optional<LoginRecord> readReporting(const QString& path = defaultPath());

    enum class WriteResult
    {
        Ok,
        Failed,
        QuoteInValue
    };
    // Replaces the file. A value holding a double quote cannot be written without breaking the
    // record, so it is refused and the file is left as it was.
    [[nodiscard]] static WriteResult write(const LoginRecord& record, const QString& path = defaultPath());

    // Writes the file as the logins do: a failure is reported ("Login文件写入错误！") and the caller goes on.
    static void writeReporting(const LoginRecord& record, const QString& path = defaultPath());

    // Parses one record's text; exposed for tests.
    [[nodiscard]] static std::optional<LoginRecord> parse(const QString& text);
};

} // namespace zcps::startup
