/*
 * Checks that input files are refused by kind and size, and that checking a path and reading it
 * agree about it. The same path and byte limit go to inputFileProblem, which only judges the path,
 * and to readInputFile, which also takes the content. A refused read has to return a problem text
 * and no bytes at all, so that a caller can't go on with part of a file.
 */
#include "app/InputFiles.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace zcps;

namespace {

QString inFolder(const QString& name)
{
    return QDir(test::programFolder()).filePath(name);
}

} // namespace

TEST(InputFiles, refuses_what_is_no_regular_file_or_exceeds_its_kind)
{
    test::writeFile(inFolder(QStringLiteral("small.txt")), "\"a\",\"b\",\"c\"\r\n");
    // The limit is inclusive: these 100 bytes pass with a limit of 100 and are refused with 99.
    test::writeFile(inFolder(QStringLiteral("large.txt")), QByteArray(100, 'x'));
    // /dev/zero never ends, so it has to be refused for its kind before any reading starts.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), inFolder(QStringLiteral("zero.txt"))));
    ASSERT_TRUE(QDir(test::programFolder()).mkdir(QStringLiteral("folder.txt")));

    struct Case
    {
        const char* name;
        qint64 limit;
        bool refused;
        const char* says;
    } cases[] = {
        {"small.txt", 64, false, ""},
        {"large.txt", 100, false, ""},
        {"large.txt", 99, true, "超过"},
        {"zero.txt", 64 * 1024, true, "不是普通文件"},
        {"folder.txt", 64 * 1024, true, "不是普通文件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = inFolder(QLatin1String(c.name));
        const QString problem = inputFileProblem(path, c.limit);
        const InputFile read = readInputFile(path, c.limit);
        EXPECT_EQ(!problem.isEmpty(), c.refused) << problem.toStdString();
        EXPECT_EQ(!read.ok(), c.refused);
        if (c.refused) {
            EXPECT_TRUE(read.problem.contains(QString::fromUtf8(c.says))) << read.problem.toStdString();
            EXPECT_TRUE(read.bytes.isEmpty());
        } else {
            EXPECT_EQ(read.bytes, test::readFile(path));
        }
    }
}

TEST(InputFiles, stops_reading_a_file_that_gives_more_than_its_size_says)
{
    // Files of the proc file system say they are empty and still give their content.
    const QString path = QStringLiteral("/proc/self/status");
    if (!QFile::exists(path))
        GTEST_SKIP() << "no proc file system";
    // The reported size of 0 is within 16 bytes, so the check passes. Only the read can notice
    // that more arrives.
    EXPECT_TRUE(inputFileProblem(path, 16).isEmpty());
    const InputFile read = readInputFile(path, 16);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.bytes.isEmpty());
}

TEST(InputFiles, a_missing_file_is_no_problem_to_check_but_cannot_be_read)
{
    const QString path = inFolder(QStringLiteral("missing.txt"));
    // An empty result therefore doesn't prove that the file exists.
    EXPECT_TRUE(inputFileProblem(path, 10).isEmpty());
    EXPECT_FALSE(readInputFile(path, 10).ok());
}
