/*
 * Feeds CandidateSheetFiller small workbooks whose annotations name a table field and how to place
 * it, then compares the cells with the rows the fixture inserted. The parts between colons are the
 * field or field pair, 0 for one row or 1 for a list, the order, the row number or list length,
 * and a code to tick. The annotated column starts as x, so a cell left alone can be told from one
 * that was emptied.
 */
#include "sheets/CandidateSheetFiller.h"

#include "CandidateFixture.h"
#include "db/DbError.h"
#include "report/ReportWorkbook.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace zcps;
using namespace zcps::sheets;

namespace {

const QString x = QStringLiteral("x"); // the template's own text in every cell

// One column of template cells holding "x", the annotation at (2, 2).
report::ReportWorkbook sheetWith(const QString& note)
{
    report::ReportWorkbook book;
    book.setSheets({report::ReportSheet(QStringLiteral("t"), 3, 9)});
    // Text stands above and below the annotated cell at row 2, so a fill that starts too early or
    // runs past its list overwrites an x.
    for (int r = 1; r <= 9; ++r)
        book.setText(2, r, 0, x);
    book.setAnnotation(2, 2, 0, note);
    return book;
}

QStringList column(const report::ReportWorkbook& book, int rows)
{
    QStringList texts;
    for (int r = 2; r < 2 + rows; ++r)
        texts << book.text(2, r, 0);
    return texts;
}

class CandidateSheetFill : public test::CandidateFixture
{
protected:
    QStringList fill(const QString& note, const QString& person, const CandidateSide& side, int rows = 6)
    {
        CandidateSheetFiller filler(m_session.MainConnection, side);
        report::ReportWorkbook book = sheetWith(note);
        filler.FillTemplateCells(book, person);
        EXPECT_EQ(book.text(2, 1, 0), x); // no annotation: untouched
        return column(book, rows);
    }
};

} // namespace

TEST_P(CandidateSheetFill, fills_each_annotation_form)
{
    const QString br = QStringLiteral("\r\n");
    struct Case
    {
        const char* note;
        QStringList expected; // rows 2 .. 7 of the annotated column
    };
    // The A2510 rows were entered as ids 300, 100, 200: order 0 gives 2021, 2019, empty, while 1
    // and 2 follow the ids. In single mode the fourth part picks a row, so 0:1:2 reads id 200 and
    // shows a bare 年, and 0:1:4 lies past the three rows. In a pair the first half decides:
    // A004A001 id 200 has only C0401 and shows 2016-09, id 300 has only C0402 and its cell keeps
    // x.
    const Case cases[] = {
        {"", {x, x, x, x, x, x}}, // an empty annotation is no annotation
        {"A001A001.A0101:0:0:1:", {"张三", x, x, x, x, x}},
        {"A001A001.A0111:0:0:1:", {"1979-05-16", x, x, x, x, x}},
        {"A001A001.C0110:0:0:1:", {"2001-09", x, x, x, x, x}},
        {"A001A001.A0107:0:0:1:", {"女", x, x, x, x, x}},
        {"A001A001.A0107:0:0:1:2", {"√", x, x, x, x, x}}, // the stored code is compared,
        {"A001A001.A0107:0:0:1:女", {"", x, x, x, x, x}}, // not its description
        {"A001A001.C0113:0:0:1:", {"", x, x, x, x, x}},   // a code missing from its set
        {"A001A001.B0110:0:0:1:", {"临朐县第一中学", x, x, x, x, x}},
        {"A001A001.B0110:0:0:1:0101", {"√", x, x, x, x, x}},
        {"A001A001.C0108+C0109:0:0:1:", {"大学本科毕业", x, x, x, x, x}},
        {"A001A001.C0109+C0108:0:0:1:", {"", x, x, x, x, x}},
        {"A001A001.A0101+A0107:0:0:1:", {"张三" + br + "女", x, x, x, x, x}},
        {"A025A001.A2510:1:0:5:", {"2021年", "2019年", "年", x, x, x}}, // entry order
        {"A025A001.A2510:1:1:5:", {"2019年", "年", "2021年", x, x, x}}, // id order
        {"A025A001.A2510:1:2:2:", {"2019年", "年", x, x, x, x}},
        {"A025A001.A2520:1:1:5:01", {"√", "", "", x, x, x}},
        {"A025A001.A2520:1:1:0:", {"", x, x, x, x, x}},
        {"A025A001.A2510:0:1:2:", {"年", x, x, x, x, x}},
        {"A025A001.A2510:0:1:4:", {"", x, x, x, x, x}},
        {"A025A001.B0110:1:1:5:0101", {"临朐县第一中学", "临朐县第一中学", "临朐县第一中学", x, x, x}},
        {"A004A001.C0401+C0402:1:1:5:", {"2015-09" + br + "2016-07", "2016-09", x, x, x, x}},
        {"A007A001.C0702:1:1:5:", {"论文1", "论文2", "论文3", "论文4", "论文5", x}},
        {"A001A001.A0101:0:0:1::ignored:fields", {"张三", x, x, x, x, x}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fill(QString::fromUtf8(c.note), kTitle, CandidateSide::title()), c.expected) << c.note;
}

TEST_P(CandidateSheetFill, reads_the_merit_side_tables_and_leaves_a_missing_person_blank)
{
    // Code 0101 is in both department tables with different descriptions, so the suffix （评优）
    // proves that the merit side looked it up in sr_Py_Department.
    EXPECT_EQ(fill(QStringLiteral("A001A002.B0110:0:0:1:"), kMerit, CandidateSide::merit(), 1),
              QStringList{"临朐县第一中学（评优）"});
    // One row for a list of two leaves the second cell at x. With no rows at all, the first cell
    // is still emptied.
    EXPECT_EQ(fill(QStringLiteral("A025A002.A2510:1:1:2:"), kMerit, CandidateSide::merit(), 2),
              (QStringList{"2022年", x}));
    // The title person's appraisal rows do not show on the merit sheet of nobody.
    EXPECT_EQ(fill(QStringLiteral("A025A001.A2510:1:1:2:"), kNobody, CandidateSide::title(), 2),
              (QStringList{"", x}));
    EXPECT_EQ(fill(QStringLiteral("A001A001.A0101:0:0:1:"), kNobody, CandidateSide::title(), 1),
              QStringList{""});
}

TEST_P(CandidateSheetFill, a_bad_annotation_ends_the_fill_where_it_stands)
{
    // 40000 would fit an unsigned 16-bit number, so refusing it pins the signed limit of 32767.
    const char* bad[] = {
        "A001A001.A0101:0:0:1",             // four fields
        "A001A001.A0101:x:0:1:",            // not a number
        "A001A001.A0101:0:0:40000:",        // beyond 16 bits
        "A001A001.A0101:0:0:0:",            // no row 0 in single mode
        "SysUserID.A0101:0:0:1:",           // not a set table
        "A001A001.Z9999:0:0:1:",            // not a dictionary field
        "A001A001.A0101' OR '1'='1:0:0:1:", // never reaches SQL
        "A025A001.C0401:0:0:1:",            // a dictionary field the table lacks
    };
    for (const char* note : bad) {
        CandidateSheetFiller filler(m_session.MainConnection, CandidateSide::title());
        // A good note stands above and below the bad one. The expected 张三, empty, x mean that the
        // upper cell keeps its value, the bad cell is emptied before the error and the lower one
        // is never reached.
        report::ReportWorkbook book = sheetWith(QStringLiteral("A001A001.A0101:0:0:1:"));
        book.setAnnotation(2, 3, 0, QString::fromUtf8(note));
        book.setAnnotation(2, 4, 0, QStringLiteral("A001A001.A0101:0:0:1:"));
        // Either exception type counts, and the workbook lives outside the try block because its
        // half-filled state is read after the throw.
        bool failed = false;
        try {
            filler.FillTemplateCells(book, kTitle);
        } catch (const SheetFillError&) {
            failed = true;
        } catch (const db::DbError&) {
            failed = true;
        }
        EXPECT_TRUE(failed) << note;
        EXPECT_EQ(column(book, 3), (QStringList{"张三", "", x})) << note;
    }
}

ZCPS_ON_BOTH_ENGINES(CandidateSheetFill);
