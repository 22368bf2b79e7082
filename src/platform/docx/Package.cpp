/*
 * Turns a zip archive into a list of entries in memory and back again with libzip. Both directions
 * keep the order of the entries, so a list from read can have one part changed and go to write
 * with the rest as it was. A libzip failure that stops the work is thrown as DocxError, its text
 * copied first, because the text belongs to the error object or archive about to be released.
 */
#include "docx/Package.h"

#include "app/SafeFiles.h"
#include "docx/DocxError.h"

#include <memory>
#include <zip.h>

namespace zcps::docx {

namespace {

QString zipErrorText(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// Discarding frees the archive together with the source it has taken over and writes nothing,
// which suits an archive opened only for reading.
struct ArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

} // namespace

std::vector<Package::Entry> Package::read(const QByteArray& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The final 0 leaves the memory with the caller: bytes must stay valid until the archive is
    // discarded when read returns or throws.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        throw DocxError(QStringLiteral("zip"), text);
    }
    // On success the archive owns the source; only when opening fails must it be freed here.
    ArchivePtr archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        zip_source_free(source);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        throw DocxError(QStringLiteral("zip"), QStringLiteral("不是Word文档：") + text);
    }
    zip_error_fini(&error);

    std::vector<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW, &stat) != 0)
            throw DocxError(QStringLiteral("zip"), zipErrorText(zip_get_error(archive.get())));
        Entry entry;
        entry.name = QByteArray(stat.name);
        // libzip flags which fields it filled in; without a time the entry gets 0, which write
        // takes as not set.
        entry.modified = (stat.valid & ZIP_STAT_MTIME) ? stat.mtime : 0;
        // A name ending in a slash is a folder: it is listed with empty data.
        if (!entry.name.endsWith('/')) {
            zip_file_t* file = zip_fopen_index(archive.get(), zip_uint64_t(i), 0);
            if (!file)
                throw DocxError(QStringLiteral("zip"), zipErrorText(zip_get_error(archive.get())));
            entry.data.resize(qsizetype(stat.size));
            const zip_int64_t got = zip_fread(file, entry.data.data(), stat.size);
            zip_fclose(file);
            // Catches a failed read (-1) as well as a short one, so a truncated part never gets
            // into the list.
            if (got != zip_int64_t(stat.size))
                throw DocxError(QStringLiteral("zip"),
                                QStringLiteral("压缩项读取失败：") + QString::fromUtf8(entry.name));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

QByteArray Package::write(const std::vector<Entry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    // No data and length 0: an empty memory buffer that the archive is written into.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        throw DocxError(QStringLiteral("zip"), text);
    }
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        throw DocxError(QStringLiteral("zip"), text);
    }
    zip_error_fini(&error);
    // The buffer must outlive zip_close: that is where the archive is written into it.
    zip_source_keep(buffer);
    // Does not return. It also serves a failed zip_close, which leaves the archive to be
    // discarded.
    auto fail = [&](zip_error_t* why) {
        const QString text = zipErrorText(why);
        zip_discard(archive);
        zip_source_free(buffer);
        throw DocxError(QStringLiteral("zip"), text);
    };

    for (const Entry& entry : entries) {
        zip_int64_t index;
        if (entry.name.endsWith('/')) {
            index = zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_GUESS);
        } else {
            // The data is not copied here but read during zip_close, so entries must stay
            // unchanged until then.
            zip_source_t* data =
                zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
            if (!data)
                fail(zip_get_error(archive));
            index = zip_file_add(archive, entry.name.constData(), data, ZIP_FL_ENC_GUESS);
            // A successful add takes over the data source; a failed one leaves it to us.
            if (index < 0)
                zip_source_free(data);
        }
        if (index < 0)
            fail(zip_get_error(archive));
        if (entry.modified > 0)
            zip_file_set_mtime(archive, zip_uint64_t(index), entry.modified, 0);
    }
    if (zip_close(archive) != 0)
        fail(zip_get_error(archive));

    QByteArray bytes;
    // A failed open, an empty archive or a short read all leave bytes empty, and the check below
    // turns that into one error.
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        if (size > 0) {
            bytes.resize(qsizetype(size));
            if (zip_source_read(buffer, bytes.data(), zip_uint64_t(size)) != size)
                bytes.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    if (bytes.isEmpty())
        throw DocxError(QStringLiteral("zip"), QStringLiteral("压缩文件生成失败"));
    return bytes;
}

void Package::saveAtomically(const QString& path, const QByteArray& bytes)
{
    if (const auto error = writeWholeFile(path, bytes))
        throw DocxError(error->code, error->text);
}

} // namespace zcps::docx
