#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

namespace zcps {

// Our text files (login file, vote files) are written as UTF-8; files from older installations are
// in the Chinese code page. Decodes UTF-8, falling back to GB18030 when the bytes are not UTF-8.
[[nodiscard]] QString decodeText(const QByteArray& bytes);

// Reads the fields of a text file one after another, as the login file and the vote files are read:
// a quoted field runs to its closing quote (its content as it stands), an unquoted one to the next
// "," or line end (blanks around it dropped); the "," or line end after a field is consumed with
// it, so records may break across lines anywhere.
class FieldReader
{
public:
    explicit FieldReader(const QString& text);

    // Skips what lies between records (blank lines, trailing blanks); true at the end of the text.
    [[nodiscard]] bool atEnd();
    // The next field; nullopt at the end of the text or inside a quote that never closes.
    [[nodiscard]] std::optional<QString> next();

private:
    void skipSeparator();

    QString m_text;
    qsizetype m_pos = 0;
};

} // namespace zcps
