#pragma once

#include <QByteArray>
#include <QString>

namespace zcps {

// Our text files (login file, vote files) are written as UTF-8; files from older installations are
// in the Chinese code page. Decodes UTF-8, falling back to GB18030 when the bytes are not UTF-8.
[[nodiscard]] QString decodeText(const QByteArray& bytes);

} // namespace zcps
