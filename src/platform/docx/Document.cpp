/*
 * Unpacks a .docx into its entries, parses the main text part into a pugixml tree and keeps the
 * other entries as raw bytes. Tables handed out point into that tree, so changes made through them
 * are what toBytes serialises. Saving puts the new XML into a copy of the entries and hands the
 * package to Package.
 */
#include "docx/Document.h"

#include "app/InputFiles.h"
#include "docx/DocxError.h"
#include "docx/Package.h"
#include "docx/WordXml.h"

#include <algorithm>
#include <QFile>
#include <string_view>

namespace zcps::docx {

namespace {

class ByteWriter : public pugi::xml_writer
{
public:
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
    QByteArray bytes;
};

// parse_declaration keeps the XML declaration for saving. parse_ws_pcdata_single keeps text made
// only of spaces when it is an element's sole child, such as a run holding one space, which the
// default flags would drop.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// The main text part, as the package's relationships name it.
QByteArray mainPartName(const std::vector<Package::Entry>& entries)
{
    for (const Package::Entry& entry : entries) {
        if (entry.name != "_rels/.rels")
            continue;
        pugi::xml_document rels;
        if (!rels.load_buffer(entry.data.constData(), size_t(entry.data.size())))
            break;
        for (pugi::xml_node rel : rels.child("Relationships").children("Relationship")) {
            const QByteArray type(rel.attribute("Type").value());
            // Only the end of the type is compared, so the namespace in front of it may vary.
            if (type.endsWith("/officeDocument")) {
                QByteArray target(rel.attribute("Target").value());
                // A target may be written from the package root, "/word/document.xml", while the
                // entry is looked up as "word/document.xml".
                while (target.startsWith('/'))
                    target.remove(0, 1);
                return target;
            }
        }
    }
    // Used when the relationships are absent, cannot be parsed or name no main part.
    return QByteArrayLiteral("word/document.xml");
}

} // namespace

// Once loaded, xml holds the current text and entries[mainIndex].data only the text as read.
// Moving a Document moves just the pointer to this struct, so body and the tables handed out keep
// pointing at the same tree.
struct Document::Impl
{
    QString path;
    std::vector<Package::Entry> entries;
    std::size_t mainIndex = 0;
    pugi::xml_document xml;
    pugi::xml_node body;
};

Document::Document() : d(std::make_unique<Impl>()) {}
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Document Document::open(const QString& path)
{
    const InputFile file = readInputFile(path, inputLimit::kTemplate);
    if (!file.ok())
        throw DocxError(QStringLiteral("75"), file.problem);
    Document document = fromBytes(file.bytes);
    // fromBytes leaves the path empty; it is set here so that save() has a target.
    document.d->path = path;
    return document;
}

Document Document::fromBytes(const QByteArray& bytes)
{
    Document document;
    Impl& d = *document.d;
    d.entries = Package::read(bytes);
    const QByteArray main = mainPartName(d.entries);
    auto found = std::find_if(d.entries.begin(), d.entries.end(),
                              [&](const Package::Entry& entry) { return entry.name == main; });
    if (found == d.entries.end())
        throw DocxError(QStringLiteral("docx"),
                        QStringLiteral("文档中缺少正文部分：") + QString::fromUtf8(main));
    d.mainIndex = std::size_t(found - d.entries.begin());
    const pugi::xml_parse_result parsed =
        d.xml.load_buffer(found->data.constData(), size_t(found->data.size()), kParseFlags);
    if (!parsed)
        throw DocxError(QStringLiteral("docx"),
                        QStringLiteral("文档正文无法解析：") + QString::fromUtf8(parsed.description()));
    const pugi::xml_node root = d.xml.document_element();
    // The "w:" prefix is compared literally because lookups such as child("w:body") use it
    // literally too.
    if (std::string_view(root.name()) != "w:document" ||
        std::string_view(root.attribute("xmlns:w").value()) != wordxml::kMainNamespace)
        throw DocxError(QStringLiteral("docx"), QStringLiteral("不是Word文档"));
    d.body = root.child("w:body");
    return document;
}

std::vector<Table> Document::tables() const
{
    std::vector<Table> tables;
    for (pugi::xml_node node : wordxml::topLevelTables(d->body))
        tables.emplace_back(node.internal_object());
    return tables;
}

void Document::save()
{
    saveAs(d->path);
}

void Document::saveAs(const QString& path)
{
    Package::saveAtomically(path, toBytes());
    // Reached only if the write did not throw, so a failed saveAs leaves the earlier path in
    // place.
    d->path = path;
}

QByteArray Document::toBytes() const
{
    ByteWriter writer;
    d->xml.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    // Working on a copy keeps this method const and leaves the entries as they were read.
    std::vector<Package::Entry> entries = d->entries;
    entries[d->mainIndex].data = writer.bytes;
    entries[d->mainIndex].modified = std::time(nullptr);
    return Package::write(entries);
}

const QString& Document::path() const
{
    return d->path;
}

} // namespace zcps::docx
