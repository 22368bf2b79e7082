#include "startup/LoginFile.h"

#include "app/SafeFiles.h"
#include "app/Session.h"
#include "app/TextFiles.h"
#include "ui/Ui.h"

#include <QFile>

namespace zcps::startup {
namespace {

// Reads one field starting at pos: quoted up to the next quote, else up to the next comma or the
// line's end; pos is left after the separating comma. nullopt when no field is left.
std::optional<QString> nextField(const QString& line, qsizetype& pos)
{
    while (pos < line.size() && line.at(pos) == QLatin1Char(' '))
        ++pos;
    if (pos >= line.size())
        return std::nullopt;
    QString value;
    if (line.at(pos) == QLatin1Char('"')) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
        if (close < 0)
            return std::nullopt;
        value = line.mid(pos + 1, close - pos - 1);
        pos = close + 1;
        const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
        pos = comma < 0 ? line.size() : comma + 1;
    } else {
        const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
        value = comma < 0 ? line.mid(pos) : line.mid(pos, comma - pos);
        pos = comma < 0 ? line.size() : comma + 1;
    }
    return value.trimmed();
}

} // namespace

QString LoginFile::defaultPath()
{
    return programPath(QStringLiteral("Login.txt"));
}

std::optional<LoginRecord> LoginFile::parse(const QString& text)
{
    QString line = text;
    const qsizetype end = line.indexOf(QLatin1Char('\n'));
    if (end >= 0)
        line.truncate(end);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    if (line.startsWith(QChar(0xFEFF)))
        line.remove(0, 1);
    qsizetype pos = 0;
    const auto a = nextField(line, pos);
    const auto b = a ? nextField(line, pos) : std::nullopt;
    const auto c = b ? nextField(line, pos) : std::nullopt;
    if (!c)
        return std::nullopt;
    return LoginRecord{*a, *b, *c};
}

std::optional<LoginRecord> LoginFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(decodeText(file.readAll()));
}

LoginFile::WriteResult LoginFile::write(const LoginRecord& record, const QString& path)
{
    for (const QString* v : {&record.dataSource, &record.userName, &record.dbName}) {
        if (v->contains(QLatin1Char('"')))
            return WriteResult::QuoteInValue;
    }
    const QString line =
        QStringLiteral("\"%1\",\"%2\",\"%3\"\r\n").arg(record.dataSource, record.userName, record.dbName);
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
