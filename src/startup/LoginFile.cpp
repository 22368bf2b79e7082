/*
 * Reads and writes the one-record login file in two layers: the plain functions answer only
 * through their results, and the reporting ones add a message box on top of them. Reading loads
 * the bytes under a size limit, decodes them and splits the text into fields; writing checks the
 * values and then replaces the whole file with UTF-8 text.
 */
#include "startup/LoginFile.h"

#include "app/InputFiles.h"
#include "app/SafeFiles.h"
#include "app/Session.h"
#include "app/TextFiles.h"
#include "ui/Ui.h"

#include <QFile>

namespace zcps::startup {

QString LoginFile::defaultPath()
{
    return programPath(QStringLiteral("Login.txt"));
}

std::optional<LoginRecord> LoginFile::parse(const QString& text)
{
    FieldReader reader(text);
    QString fields[3];
    // A text with only two fields gives nullopt, not a half-filled record; anything after the
    // third field is not read.
    for (QString& field : fields) {
        const auto value = reader.next();
        if (!value)
            return std::nullopt;
        field = value->trimmed();
    }
    return LoginRecord{fields[0], fields[1], fields[2]};
}

std::optional<LoginRecord> LoginFile::read(const QString& path)
{
    const InputFile file = readInputFile(path, inputLimit::kLoginFile);
    if (!file.ok())
        return std::nullopt;
    return parse(decodeText(file.bytes));
}

QString LoginFile::refusal(const QString& path)
{
    return inputFileProblem(path, inputLimit::kLoginFile);
}

std::optional<LoginRecord> LoginFile::readReporting(const QString& path)
{
    // read gives nullopt for a refused file without a reason, so the reason is fetched and shown
    // first.
    if (const QString refused = refusal(path); !refused.isEmpty()) {
        ui::message(refused, QStringLiteral("提示"), ui::Icon::Critical);
        return std::nullopt;
    }
    return read(path);
}

LoginFile::WriteResult LoginFile::write(const LoginRecord& record, const QString& path)
{
    for (const QString* v : {&record.dataSource, &record.userName, &record.dbName}) {
        if (v->contains(QLatin1Char('"')))
            return WriteResult::QuoteInValue;
    }
    // The three-argument arg fills all markers in one pass, so a value that itself contains "%2"
    // is written unchanged; chained calls would replace it.
    const QString line =
        QStringLiteral("\"%1\",\"%2\",\"%3\"\r\n").arg(record.dataSource, record.userName, record.dbName);
    // A result that tests true means that the write failed.
    return writeWholeFile(path, line.toUtf8()) ? WriteResult::Failed : WriteResult::Ok;
}

void LoginFile::writeReporting(const LoginRecord& record, const QString& path)
{
    switch (write(record, path)) {
    case WriteResult::Ok:
        return;
    case WriteResult::QuoteInValue:
        ui::message(QStringLiteral("登录信息中含有双引号，无法写入Login文件！"), QStringLiteral("系统提示"),
                    ui::Icon::Critical);
        return;
    case WriteResult::Failed:
        ui::message(QStringLiteral("Login文件写入错误！"), QStringLiteral("系统提示"), ui::Icon::Critical);
        return;
    }
}

} // namespace zcps::startup
