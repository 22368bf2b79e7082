/*
 * Builds 400 packages from a seeded generator, damages those of two of the three kinds and checks
 * what CheckAndExtract makes of each. package() makes a zip in a scratch file and returns its
 * bytes, mutate() may damage them, and the result is stored as case.JYK next to an emptied target
 * folder. After each round the folders are listed to see where anything was written. All draws
 * come from one generator, so adding or moving a draw changes every later round.
 */
#include "exchange/DataPackage.h"
#include "exchange/PackageHeader.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <random>
#include <zip.h>

using namespace zcps;
using exchange::DataPackage;

namespace {

// A package as any zip tool could make it: the member and the raw comment bytes.
QByteArray package(const QByteArray& member, const QByteArray& comment, const QString& scratch)
{
    int error = 0;
    // The scratch file is used again in every round, so the old archive is discarded first.
    zip_t* archive = zip_open(QFile::encodeName(scratch).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // An empty result stands for failure; the caller asserts that it got bytes.
    if (!archive)
        return {};
    // The bytes are not copied and are read in zip_close. They belong to the caller and outlive
    // this call.
    zip_source_t* source = zip_source_buffer(archive, member.constData(), zip_uint64_t(member.size()), 0);
    zip_file_add(archive, DataPackage::kMemberName, source, ZIP_FL_ENC_RAW);
    // The size fits the 16-bit field: randomComment gives at most 13 pieces of up to 33 bytes and
    // 59999 colons, 60428 bytes together, below 65535.
    zip_set_archive_comment(archive, comment.constData(), zip_uint16_t(comment.size()));
    // The archive reaches the disk here, so reading the file has to come after it.
    zip_close(archive);
    QFile file(scratch);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A comment built from the pieces a header is made of, and from noise.
QByteArray randomComment(std::mt19937& random)
{
    // The order matters: the first five entries are markers and separators, and those from index 5
    // on are field contents. The colon is listed twice to be drawn twice as often. The zero byte
    // needs the sized constructor, since a "\0" literal would give an empty array.
    static const QByteArray pieces[] = {"BrellinJQ",
                                        "brellinjq",
                                        ":",
                                        ":",
                                        ",",
                                        QStringLiteral("职称参评个人信息").toUtf8(),
                                        QStringLiteral("评优、评委汇总上报数据").toUtf8(),
                                        QStringLiteral("第一中学").toUtf8(),
                                        "A001",
                                        "A002,A003",
                                        "1",
                                        "2,0",
                                        QByteArray(1, '\0'),
                                        "\xff\xfe\x80",
                                        " "};
    QByteArray comment;
    if (random() % 2 == 0) {
        // Header-shaped: a marker and a few fields of any content.
        comment = random() % 2 ? "BrellinJQ" : "bRELLINjq";
        // Draws 3 to 6 fields behind the marker. A header needs four, so 3 is too few, while 5 or
        // 6 leave extra colons for the unit name. Starting at index 5 keeps markers and lone
        // separators out of the fields.
        for (int fields = 3 + int(random() % 4); fields > 0; --fields)
            comment += ':' + pieces[5 + random() % (std::size(pieces) - 5)];
        return comment;
    }
    // From 0 to 13 pieces; 0 gives an empty comment unless the colons below are added.
    const int count = int(random() % 14);
    for (int i = 0; i < count; ++i) {
        if (random() % 5 == 0)
            comment += char(random() % 256);
        else
            comment += pieces[random() % std::size(pieces)];
    }
    // About one noise comment in forty gets a long run of colons, to try splitting on a very large
    // number of fields.
    if (random() % 40 == 0)
        comment += QByteArray(int(random() % 60000), ':');
    return comment;
}

// Changes a few bytes, cuts the file short, or repeats a stretch of it.
QByteArray mutate(QByteArray bytes, std::mt19937& random)
{
    // With no bytes, the remainders below would divide by zero.
    if (bytes.isEmpty())
        return bytes;
    switch (random() % 4) {
    case 0:
        // The new length is below the old one, so at least one byte is lost and possibly all of
        // them.
        bytes.truncate(qsizetype(random() % bytes.size()));
        break;
    case 1: {
        const qsizetype at = qsizetype(random() % bytes.size());
        // A stretch of up to 63 bytes, clipped at the end of the file: with 1000 bytes, a start of
        // 980 and a draw of 50, it is 20 bytes long. A length of 0 leaves the file unchanged.
        const qsizetype length = qMin<qsizetype>(bytes.size() - at, qsizetype(random() % 64));
        bytes.insert(qsizetype(random() % bytes.size()), bytes.mid(at, length));
        break;
    }
    // Takes both remaining draws, so half of the mutations overwrite 1 to 8 bytes. A byte may be
    // hit twice or get its old value back.
    default:
        for (int n = int(random() % 8) + 1; n > 0; --n)
            bytes[qsizetype(random() % bytes.size())] = char(random() % 256);
        break;
    }
    return bytes;
}

QStringList entries(const QString& folder)
{
    // Sorted by name, so a listing can be compared with a fixed list; hidden files are included so
    // that none escapes the checks.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

// Bounded and seeded, so a failure repeats: broken packages are refused ("不是有效的数据文件！"
// is the answer to kNotAPackage) or fail to unpack leaving nothing, and whatever opens is a package
// whose member came out whole into the target folder and nowhere else.
TEST(PackageFuzz, a_mutated_package_is_refused_or_read_whole_and_never_written_outside_its_folder)
{
    const QString sandbox = QDir(test::programFolder()).filePath(QStringLiteral("sandbox"));
    const QString target = QDir(sandbox).filePath(QStringLiteral("target"));
    const QString file = QDir(sandbox).filePath(QStringLiteral("case.JYK"));
    // Kept outside the sandbox, whose listing may then hold just the package and the target.
    const QString scratch = QDir(test::programFolder()).filePath(QStringLiteral("scratch.zip"));
    QDir().mkpath(target);

    QByteArray member;
    // The numbered lines make a lost, doubled or shifted stretch visible in the comparison.
    for (int i = 0; i < 200; ++i)
        member += QStringLiteral("第%1行 A001A001 临朐县第一中学\n").arg(i).toUtf8();
    const QByteArray header = QStringLiteral("BrellinJQ:职称参评个人信息:第一中学:1:A001").toUtf8();

    // The number sequence of mt19937 is fixed by the C++ standard. Plain remainders are used
    // instead of the library distributions, whose results may differ between implementations.
    std::mt19937 random(20261214);
    // Indexed by the result code, which is why the assertion on the result has to come before the
    // count.
    int outcomes[3] = {0, 0, 0};
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // Kind 0 is an intact zip with a random comment, kind 1 a damaged zip with a good header,
        // kind 2 a damaged zip with a random comment.
        const int kind = int(random() % 3);
        const QByteArray comment = kind == 1 ? header : randomComment(random);
        QByteArray bytes = package(member, comment, scratch);
        ASSERT_FALSE(bytes.isEmpty());
        if (kind != 0)
            bytes = mutate(bytes, random);
        {
            // The inner block closes the file, so all bytes are written before the package is
            // opened.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
        }
        QDir(target).removeRecursively();
        QDir().mkpath(target);

        zip::BrellinZip zip;
        const int result = DataPackage::CheckAndExtract(zip, file, target, QStringLiteral("BrellinJQ"));
        ASSERT_TRUE(result == DataPackage::kNotAPackage || result == DataPackage::kExtracted ||
                    result == DataPackage::kExtractFailed);
        ++outcomes[result];
        EXPECT_EQ(entries(sandbox), (QStringList{QStringLiteral("case.JYK"), QStringLiteral("target")}));
        if (result == DataPackage::kExtracted) {
            // Asserted, not just expected: the file opened next must be there.
            ASSERT_EQ(entries(target), QStringList{QLatin1String(DataPackage::kMemberName)});
            QFile extracted(QDir(target).filePath(QLatin1String(DataPackage::kMemberName)));
            ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
            EXPECT_EQ(extracted.readAll(), member);
            // A package that was accepted must also have a header that can be read.
            EXPECT_TRUE(DataPackage::ReadHeader(zip, file).has_value());
        } else {
            EXPECT_TRUE(entries(target).isEmpty()) << entries(target).join(QLatin1Char(',')).toStdString();
        }
    }
    EXPECT_EQ(entries(test::programFolder()),
              (QStringList{QStringLiteral("sandbox"), QStringLiteral("scratch.zip")}));
    // The rounds reach both answers, else the mutations test nothing.
    EXPECT_GT(outcomes[DataPackage::kNotAPackage], 50);
    // Without this lower bound, a reader that refused everything would pass. Failed extractions
    // have no bound of their own.
    EXPECT_GT(outcomes[DataPackage::kExtracted], 10);
}
