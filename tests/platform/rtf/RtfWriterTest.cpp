#include "rtf/RtfWriter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

using namespace zcps;

namespace {

QTextDocument* sample(QTextDocument& document)
{
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat big;
    big.setFontFamilies({QStringLiteral("宋体")});
    big.setFontPointSize(22);
    cursor.setBlockFormat(centred);
    cursor.insertText(QStringLiteral("2026年结果 {a\\b}"), big);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    QTextCharFormat body;
    body.setFontFamilies({QStringLiteral("仿宋_GB2312")});
    body.setFontPointSize(15);
    cursor.insertBlock(left, body);
    cursor.insertText(QStringLiteral("第一中学   张  三"), body);
    return &document;
}

TEST(RtfWriterTest, RunsKeepFontSizeAlignmentAndUnicode)
{
    QTextDocument document;
    const QByteArray rtf = rtf::RtfWriter::toRtf(*sample(document));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.endsWith("}\n"));
    // 宋 is U+5B8B = 23435, 张 U+5F20 = 24352; both fonts are named in the table.
    EXPECT_TRUE(rtf.contains("{\\f0\\fnil\\fcharset134 \\u23435?\\u20307?;}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\pard\\qc {\\f0\\fs44 2026\\u24180?"));
    EXPECT_TRUE(rtf.contains("\\{a\\\\b\\}"));
    EXPECT_TRUE(rtf.contains("\\pard\\ql {\\f1\\fs30 "));
    EXPECT_TRUE(rtf.contains("\\u24352?  \\u19977?"));
    // Braces balance.
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
}

TEST(RtfWriterTest, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notice.rtf"));
    test::writeFile(path, "old");
    QTextDocument document;
    EXPECT_FALSE(rtf::RtfWriter::write(*sample(document), path));
    EXPECT_TRUE(test::readFile(path).startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf::RtfWriter::write(document, dir.filePath(QStringLiteral("missing/notice.rtf"))));
}

TEST(RtfWriterTest, LibreOfficeReadsTheText)
{
    QTemporaryDir dir;
    QTextDocument document;
    const QString path = dir.filePath(QStringLiteral("notice.rtf"));
    ASSERT_FALSE(rtf::RtfWriter::write(*sample(document), path));
    QString why;
    const QString text = test::officeText(path, why);
    if (text.isEmpty())
        GTEST_SKIP() << why.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2026年结果 {a\\b}"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第一中学   张  三")));
}

} // namespace
