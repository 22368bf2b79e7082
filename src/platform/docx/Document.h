#pragma once

#include "docx/Table.h"

#include <memory>
#include <QByteArray>
#include <QString>
#include <vector>

namespace zcps::docx {

// A Word (.docx) document opened for filling its tables. Only the main text part is parsed and
// rewritten; every other part of the package is saved back unchanged. Failures throw DocxError.
class Document
{
public:
    Document();
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    [[nodiscard]] static Document open(const QString& path);
    [[nodiscard]] static Document fromBytes(const QByteArray& bytes);

    // The tables of the main text, in document order; tables inside tables are not counted.
    [[nodiscard]] std::vector<Table> tables() const;
    [[nodiscard]] int tableCount() const { return int(tables().size()); }

    // Into the file it was opened from; the old file is replaced only by a complete new one.
    void save();
    void saveAs(const QString& path);
    [[nodiscard]] QByteArray toBytes() const;
    [[nodiscard]] const QString& path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zcps::docx
