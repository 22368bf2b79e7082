/*
 * Packs one file into a zip archive with a comment, reads an archive's comment and member names,
 * and unpacks its members flat into an existing folder, all through libzip. Each public operation
 * clears the last error first and leaves the reason there when it fails, while the int results are
 * 1 for success and 0 for failure. Progress from packing and unpacking alike runs through
 * reportPercent. Archive and member handles sit in unique_ptrs, so an early return releases them.
 */
#include "zip/BrellinZip.h"

#include "app/InputFiles.h"
#include "app/TextFiles.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <vector>
#include <zip.h>

namespace zcps::zip {

// Bridge from libzip's C callback to the object: state is the pointer given at registration, and
// done runs from 0.0 to 1.0.
struct ProgressSink
{
    static void onProgress(zip_t*, double done, void* state)
    {
        static_cast<BrellinZip*>(state)->reportPercent(static_cast<int>(done * 100.0));
    }
};

namespace {

struct ArchiveCloser
{
    // Discarding closes without writing, so a ZipCompress that returns early leaves the target
    // file as it was.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct MemberCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Member = std::unique_ptr<zip_file_t, MemberCloser>;

QString errorText(int code)
{
    // When zip_open fails there is no archive to ask for a message, only a code. The text is
    // copied into a QString before zip_error_fini, because the message belongs to the error
    // object.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

Archive openForReading(const QString& zipFile, QString* errorOut)
{
    if (const QString problem = inputFileProblem(zipFile, inputLimit::kDatabase); !problem.isEmpty()) {
        if (errorOut)
            *errorOut = problem;
        return Archive(nullptr);
    }
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &code);
    if (!archive && errorOut)
        *errorOut = QStringLiteral("%1: %2").arg(zipFile, errorText(code));
    return Archive(archive);
}

// A member must land in the destination folder itself, never beside or below it.
bool isBareName(const QString& name)
{
    // "data.txt" passes; "sub/data.txt", "..\data.txt" and "C:data.txt" do not. A folder entry
    // such as "sub/" is refused too, because of its slash.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace

void BrellinZip::reportPercent(int percent)
{
    // Clamped and then compared with the last value, so 42.1 and 42.8 percent, both cut to 42,
    // call the listener once.
    percent = qBound(0, percent, 100);
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    if (m_totalPercentDone)
        m_totalPercentDone(percent);
}

int BrellinZip::fail(const QString& text)
{
    m_lastError = text;
    // Returns the failure result so that callers can record the reason and leave in one statement.
    return 0;
}

int BrellinZip::ZipCompress(const QString& sourceFile, const QString& zipFile, const QString& comment,
                            const QString& fixedText)
{
    Q_UNUSED(fixedText)
    m_lastError.clear();
    // No real percentage is -1, so the first report of 0 gets through even on a reused object.
    m_lastPercent = -1;
    const QFileInfo source(sourceFile);
    if (!source.isFile())
        return fail(QStringLiteral("%1: no such file").arg(sourceFile));
    const QByteArray commentBytes = comment.toUtf8();
    // The zip format stores the comment's length in 16 bits. Without this check the cast further
    // down would turn 65536 bytes into a length of 0. The limit counts UTF-8 bytes, not
    // characters.
    if (commentBytes.size() > 0xFFFF)
        return fail(QStringLiteral("the archive comment is too long"));

    int code = 0;
    Archive archive(zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive)
        return fail(QStringLiteral("%1: %2").arg(zipFile, errorText(code)));

    // Offset 0 and length -1 stand for the whole file. Its content is read only during zip_close,
    // so the source has to stay in place until then.
    zip_source_t* data = zip_source_file(archive.get(), QFile::encodeName(sourceFile).constData(), 0, -1);
    if (!data)
        return fail(QString::fromLocal8Bit(zip_strerror(archive.get())));
    if (zip_file_add(archive.get(), source.fileName().toUtf8().constData(), data,
                     ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        // Only a successful zip_file_add takes over the source; after a failure it still has to be
        // freed here.
        zip_source_free(data);
        return fail(QString::fromLocal8Bit(zip_strerror(archive.get())));
    }
    if (zip_set_archive_comment(archive.get(), commentBytes.constData(),
                                static_cast<zip_uint16_t>(commentBytes.size())) < 0)
        return fail(QString::fromLocal8Bit(zip_strerror(archive.get())));

    reportPercent(0);
    // Registered before zip_close, where the compressing happens. The step of 0.01 asks for a call
    // about once per percent.
    zip_register_progress_callback_with_state(archive.get(), 0.01, &ProgressSink::onProgress, nullptr, this);
    // zip_close writes beside the target and renames, so a failure here leaves no half-written file.
    if (zip_close(archive.get()) < 0)
        return fail(QString::fromLocal8Bit(zip_strerror(archive.get())));
    // A successful zip_close has already freed the archive, so the pointer must be let go or the
    // closer would free it again. After a failed one the archive still exists, which is why its
    // error can be read and the closer may discard it.
    archive.release();
    reportPercent(100);
    return 1;
}

QString BrellinZip::ZipGetComment(const QString& zipFile)
{
    m_lastError.clear();
    Archive archive = openForReading(zipFile, &m_lastError);
    if (!archive)
        return {};
    int length = 0;
    // The raw bytes are requested so that decodeText settles the encoding. They belong to the
    // archive, and QByteArray copies them before it closes. An empty result means no comment if
    // the last error is empty too.
    const char* comment = zip_get_archive_comment(archive.get(), &length, ZIP_FL_ENC_RAW);
    if (!comment || length <= 0)
        return {};
    return decodeText(QByteArray(comment, length));
}

std::optional<QStringList> BrellinZip::ZipMembers(const QString& zipFile)
{
    m_lastError.clear();
    Archive archive = openForReading(zipFile, &m_lastError);
    if (!archive)
        return std::nullopt;
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        // A missing name still adds an empty entry, so list positions match the archive's indexes.
        names.append(name ? decodeText(QByteArray(name)) : QString());
    }
    return names;
}

int BrellinZip::ZipExtract(const QString& zipFile, const QString& destinationFolder)
{
    m_lastError.clear();
    m_lastPercent = -1;
    Archive archive = openForReading(zipFile, &m_lastError);
    if (!archive)
        return 0;
    const QDir folder(destinationFolder);
    if (!folder.exists())
        return fail(QStringLiteral("%1: no such folder").arg(destinationFolder));

    struct Entry
    {
        zip_uint64_t index;
        QString name;
        zip_uint64_t size;
    };
    // The first pass checks every name and adds up the sizes before anything is written: one
    // refused name stops the extraction with the folder untouched.
    std::vector<Entry> entries;
    zip_uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), index, ZIP_FL_ENC_RAW, &stat) < 0)
            return fail(QString::fromLocal8Bit(zip_strerror(archive.get())));
        const QString name = stat.name ? decodeText(QByteArray(stat.name)) : QString();
        if (!isBareName(name))
            return fail(QStringLiteral("member name with a path: %1").arg(name));
        // An unknown size counts as 0, so the bytes done may exceed the total; reportPercent caps
        // the result at 100.
        const zip_uint64_t size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entries.push_back({index, name, size});
        total += size;
    }

    reportPercent(0);
    zip_uint64_t done = 0;
    std::vector<char> buffer(256 * 1024);
    for (const Entry& entry : entries) {
        // Opened by index, since the decoded name need not equal the bytes stored in the archive.
        Member member(zip_fopen_index(archive.get(), entry.index, 0));
        if (!member)
            return fail(QString::fromLocal8Bit(zip_strerror(archive.get())));
        // QSaveFile writes to a temporary file and replaces the target only on commit. A failure
        // halfway leaves the current target as it was, while members committed earlier remain.
        QSaveFile out(folder.filePath(entry.name));
        if (!out.open(QIODevice::WriteOnly))
            return fail(out.errorString());
        for (;;) {
            const zip_int64_t n = zip_fread(member.get(), buffer.data(), buffer.size());
            if (n < 0)
                return fail(QString::fromLocal8Bit(zip_file_strerror(member.get())));
            if (n == 0)
                break;
            if (out.write(buffer.data(), n) != n)
                return fail(out.errorString());
            done += static_cast<zip_uint64_t>(n);
            // Measured over all members together: 300 of 1200 bytes gives 25. The test on total
            // avoids dividing by zero.
            if (total > 0)
                reportPercent(static_cast<int>(done * 100 / total));
        }
        if (!out.commit())
            return fail(out.errorString());
    }
    // Also brings an archive without members, or with only empty ones, to 100.
    reportPercent(100);
    return 1;
}

} // namespace zcps::zip
