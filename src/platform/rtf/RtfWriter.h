#pragma once

#include "app/SafeFiles.h"

#include <optional>
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace zcps::rtf {

// Writes a text document as RTF: its paragraphs with their alignment, and each run with its font
// name (for Latin and Chinese text alike), point size, bold and italic. Texts beyond ASCII go out as
// \uN, each followed by its code page 936 bytes for readers that know no Unicode.
class RtfWriter
{
public:
    [[nodiscard]] static QByteArray toRtf(const QTextDocument& document);
    // Into a temporary file, renamed over the target when complete; on failure the old file stays.
    [[nodiscard]] static std::optional<FileError> write(const QTextDocument& document, const QString& path);
};

} // namespace zcps::rtf
