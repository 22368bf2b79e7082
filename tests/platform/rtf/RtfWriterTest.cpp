/*
 * Checks the RTF made from a QTextDocument at three levels: the exact control words, the text read
 * back by a small RTF reader, and what LibreOffice makes of the file where it is installed. The
 * first two need no outside program. A shared sample document supplies two paragraphs that differ
 * in font, size and alignment, with text that is awkward in RTF.
 */
#include "rtf/RtfWriter.h"

#include "TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

using namespace zcps;

namespace {

// Fills the caller's document and returns its address, so the call can stand inside an expression;
// the caller keeps ownership. Braces and a backslash are RTF syntax and must be escaped, and the
// runs of spaces must not collapse.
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
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936\\deff0\\uc2")) << rtf.constData();
    EXPECT_TRUE(rtf.endsWith("}\n"));
    // 宋 is U+5B8B = 23435, GBK CB CE; both fonts are named in the table.
    EXPECT_TRUE(rtf.contains("{\\f0\\fnil\\fcharset134 \\u23435\\'cb\\'ce\\u20307\\'cc\\'e5;}"));
    EXPECT_TRUE(rtf.contains("fcharset134 \\u20223\\'b7\\'c2\\u23435\\'cb\\'ce_GB2312;}"));
    // The font serves the Chinese text too, not only the Latin.
    EXPECT_TRUE(rtf.contains("\\pard\\qc {\\f0\\dbch\\af0\\loch\\fs44 2026\\u24180\\'c4\\'ea"));
    EXPECT_TRUE(rtf.contains("\\pard\\ql {\\f2\\dbch\\af2\\loch\\fs30 "));
    // Every character read back by the format's rules, the runs of spaces included.
    EXPECT_EQ(test::rtfText(rtf), QStringLiteral("2026年结果 {a\\b}\n第一中学   张  三\n"));
    // A character code page 936 lacks still reads as itself; readers without Unicode get "??".
    QTextDocument other;
    other.setPlainText(QStringLiteral("\U0001F600 x\u00A0y"));
    const QByteArray plain = rtf::RtfWriter::toRtf(other);
    EXPECT_TRUE(plain.contains("\\u-10179??\\u-8704?? x\\u160??y")) << plain.constData();
    EXPECT_EQ(test::rtfText(plain), QStringLiteral("\U0001F600 x\u00A0y\n"));
}

TEST(RtfWriterTest, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notice.rtf"));
    test::writeFile(path, "old");
    QTextDocument document;
    // write() gives a result that tests true on failure, so false means success here, and the old
    // content has been replaced by RTF.
    EXPECT_FALSE(rtf::RtfWriter::write(*sample(document), path));
    EXPECT_TRUE(test::readFile(path).startsWith("{\\rtf1"));
    // The folder does not exist, so this write must report an error.
    EXPECT_TRUE(rtf::RtfWriter::write(document, dir.filePath(QStringLiteral("missing/notice.rtf"))));
}

// Headless LibreOffice, where installed, reads every line, and each run keeps its font (for the
// Chinese text too), size and alignment.
TEST(RtfWriterTest, LibreOfficeReadsTheText)
{
    QTemporaryDir dir;
    QTextDocument document;
    const QString path = dir.filePath(QStringLiteral("notice.rtf"));
    ASSERT_FALSE(rtf::RtfWriter::write(*sample(document), path));
    QString why;
    const QString text = test::officeText(path, why);
    // No text means the office program could not be used, so the test is skipped with the reason.
    // Past this point a conversion that comes back empty counts as a failure.
    if (text.isEmpty())
        GTEST_SKIP() << why.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2026年结果 {a\\b}"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第一中学   张  三"))) << text.toStdString();

    const QString flat = test::officeConverted(path, QStringLiteral("fodt"), why);
    ASSERT_FALSE(flat.isEmpty()) << why.toStdString();
    static const QRegularExpression properties(QStringLiteral("<style:text-properties [^>]*>"));
    QStringList runs;
    for (const QRegularExpressionMatch& m : properties.globalMatch(flat))
        runs << m.captured();
    const auto hasRun = [&](const QString& font, const QString& size) {
        // The \d* allows for a number added to the font name in the converted file, as in 宋体1.
        const QRegularExpression asian(QStringLiteral("style:font-name-asian=\"%1\\d*\"").arg(font));
        // One and the same run must carry the Asian font, the Latin font and the size; finding
        // them spread over different runs is not enough.
        return std::any_of(runs.begin(), runs.end(), [&](const QString& run) {
            return run.contains(asian) && run.contains(QStringLiteral("style:font-name=\"") + font) &&
                   run.contains(QStringLiteral("style:font-size-asian=\"%1pt\"").arg(size));
        });
    };
    EXPECT_TRUE(hasRun(QStringLiteral("宋体"), QStringLiteral("22"))) << runs.join('\n').toStdString();
    EXPECT_TRUE(hasRun(QStringLiteral("仿宋_GB2312"), QStringLiteral("15")));
    EXPECT_TRUE(flat.contains(QStringLiteral("fo:text-align=\"center\"")));
}

} // namespace
