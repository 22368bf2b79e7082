#pragma once

#include <ctime>
#include <QByteArray>
#include <QString>
#include <vector>

namespace zcps::docx {

// The zip container of a Word document, read whole into memory and written back whole, so that
// every part we do not touch goes out byte for byte as it came in.
class Package
{
public:
    struct Entry
    {
        QByteArray name; // as stored: "word/document.xml"
        QByteArray data; // uncompressed
        std::time_t modified = 0;
    };

    // Throws DocxError when the bytes are not a readable zip.
    [[nodiscard]] static std::vector<Entry> read(const QByteArray& bytes);
    [[nodiscard]] static QByteArray write(const std::vector<Entry>& entries);
    // Replaces the file only once the new contents are completely on disk.
    static void saveAtomically(const QString& path, const QByteArray& bytes);
};

} // namespace zcps::docx
