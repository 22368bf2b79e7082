#pragma once

#include <optional>
#include <QByteArray>
#include <QString>
#include <vector>

namespace zcps::docx {

// Writes a small, plain Word document of paragraphs and bordered tables on A4: the summary
// templates are made with it, and tests make their own documents the same way.
class DocumentBuilder
{
public:
    enum class Align
    {
        Left,
        Center,
        Right,
        Justify
    };

    struct Format
    {
        double size = 0; // points; 0: the document's 10.5
        bool bold = false;
        QString font; // empty: 宋体 for Chinese, Times New Roman for Latin text
        Align align = Align::Left;
    };

    struct CellSpec
    {
        enum class Merge
        {
            None,
            Start,
            Continue
        };
        CellSpec(QString text = {}) : text(std::move(text)) {}
        CellSpec(QString text, int span) : text(std::move(text)), span(span) {}

        QString text; // "\n" starts a new paragraph
        int span = 1; // grid columns covered
        Merge merge = Merge::None;
        std::optional<Format> format; // unset: the table's
        bool shaded = false;
    };

    struct RowSpec
    {
        RowSpec(std::vector<CellSpec> cells = {}, int height = 0) : cells(std::move(cells)), height(height) {}
        std::vector<CellSpec> cells;
        int height = 0; // twips, at least; 0: as the text needs
    };

    struct TableSpec
    {
        TableSpec(std::vector<int> columnWidths = {}, std::vector<RowSpec> rows = {})
            : columnWidths(std::move(columnWidths)), rows(std::move(rows))
        {}
        std::vector<int> columnWidths; // twips
        std::vector<RowSpec> rows;
        Format format;
        bool borders = true;
        bool keepTogether = false; // the table moves to the next page whole
    };

    DocumentBuilder& paragraph(const QString& text);
    DocumentBuilder& paragraph(const QString& text, const Format& format);
    DocumentBuilder& table(const TableSpec& table);

    // The .docx file's bytes; the same content gives the same bytes.
    [[nodiscard]] QByteArray toBytes() const;
    // Throws DocxError.
    void save(const QString& path) const;

    // A4 with 2 cm margins: the width tables may take.
    static constexpr int kTextWidth = 11906 - 2 * 1134;

private:
    struct Block
    {
        bool isTable = false;
        QString text;
        Format format;
        TableSpec table;
    };
    std::vector<Block> m_blocks;
};

} // namespace zcps::docx
