/*
 * Builds the blank summary form of a side as a Word document whose value cells hold the markers
 * that the export later replaces. Small helpers make label, value and marker cells; the section
 * functions arrange them in rows and hand finished tables to one shared builder, in the order they
 * appear on the page. The two sides differ in some rows and in how repeating sets are shown: list
 * markers in one tall row for the title side, numbered grid rows for the merit side. The marker
 * spellings must agree with the rule tables of SummaryMarker, or a cell keeps its marker in the
 * export.
 */
#include "sheets/SummaryTemplate.h"

#include "docx/DocumentBuilder.h"
#include "docx/Package.h"

#include <QDir>

namespace zcps::sheets {

namespace {

using Builder = docx::DocumentBuilder;
using CellSpec = Builder::CellSpec;
using RowSpec = Builder::RowSpec;
using TableSpec = Builder::TableSpec;
using Format = Builder::Format;
using Align = Builder::Align;

// Each table's column widths add up to this. In kEight, 4 * 1100 + 3 * 1310 + 1308 = 9638, which
// is why its last column is 2 narrower than the other value columns.
constexpr int kWidth = Builder::kTextWidth; // 9638
// Four label and value pairs a row.
const std::vector<int> kEight{1100, 1310, 1100, 1310, 1100, 1310, 1100, 1308};

// The span counts grid columns: the spans of a row have to add up to the number of widths its
// table is given.
CellSpec label(const QString& text, int span = 1)
{
    CellSpec cell(text, span);
    cell.shaded = true;
    cell.format = Format{10, false, {}, Align::Center};
    return cell;
}

// A marker cell: small, so that the marker fits its cell; the marker writes the cell in 宋体 10.
CellSpec value(const QString& marker, int span = 1, Align align = Align::Center)
{
    CellSpec cell(marker, span);
    cell.format = Format{6.5, false, {}, align};
    return cell;
}

// Left-aligned, for cells that take running text or long entries rather than one short value.
CellSpec text(const QString& marker, int span = 1)
{
    return value(marker, span, Align::Left);
}

// Starts a cell that runs down over several rows. Each row below it that belongs to the block must
// have a continued() cell in the same column.
CellSpec mergedLabel(const QString& text)
{
    CellSpec cell = label(text);
    cell.merge = CellSpec::Merge::Start;
    return cell;
}

CellSpec continued()
{
    // Empty, because the text of the merged block stands in its starting cell.
    CellSpec cell = label({});
    cell.merge = CellSpec::Merge::Continue;
    return cell;
}

QString field(const char* set, const char* name)
{
    // A set id of four and a field name of five characters make 14, or 16 with the end-of-cell
    // pair. That is the longest text that is not taken for a tick marker, so a longer name would
    // change the marker's kind.
    return QStringLiteral("<#%1.%2#>").arg(QLatin1String(set), QLatin1String(name));
}

QString tick(const char* name, const char* code)
{
    // The code lifts the marker over the 16 limit: "<#A001.C0130.1#>" counts 18 with the
    // end-of-cell pair, so even a one-digit code is read as a tick.
    return QStringLiteral("<#A001.%1.%2#>").arg(QLatin1String(name), QLatin1String(code));
}

// A row field marker of one grid row: "<^A004.C0401.1^>".
QString rowField(QChar open, QChar close, const char* set, const char* name, int row)
{
    // The character pair and the set go together: the merit rules tie ^ to A004, ` to A005, % to
    // A006 and ~ to A007, and both sides tie * to A025. A new combination needs a rule there as
    // well.
    return QLatin1Char('<') + open + QLatin1String(set) + QLatin1Char('.') + QLatin1String(name) +
           QLatin1Char('.') + QString::number(row) + close + QLatin1Char('>');
}

void spacer(Builder& builder)
{
    // Word joins two tables that follow each other directly, so a paragraph has to stand between
    // them; at 2 points it hardly shows.
    builder.paragraph({}, Format{2, false, {}, Align::Left});
}

void heading(Builder& builder, const SummarySide& side)
{
    builder.paragraph(side.heading, Format{18, true, {}, Align::Center});
    builder.paragraph({}, Format{6, false, {}, Align::Left});
    // The widths are 1200 + 5438 + 1200 + 1800 = 9638, so this borderless table lines up with the
    // bordered ones below. "<@>" needs no body, as the date rule looks at the opening pair alone.
    TableSpec header(
        {1200, 5438, 1200, 1800},
        {RowSpec({CellSpec(QStringLiteral("单位名称：")), value(field("A001", "B0110"), 1, Align::Left),
                  CellSpec(QStringLiteral("填表日期：")), value(QStringLiteral("<@>"), 1, Align::Left)},
                 400)});
    header.borders = false;
    header.format = Format{10.5, true, {}, Align::Left};
    builder.table(header);
    spacer(builder);
}

RowSpec educationRow(const char* degreeLabel, const char* education, const char* degree, const char* major)
{
    // Seven cells fill the eight columns, since the last value spans two. The first cell continues
    // the merged label on the left; basicData() swaps it for the starting cell in the topmost row.
    return RowSpec({continued(), label(QString::fromUtf8(degreeLabel)), value(field("A001", education)),
                    label(QStringLiteral("学位")), value(field("A001", degree)),
                    label(QStringLiteral("所学专业")), value(field("A001", major), 2)},
                   400);
}

RowSpec graduationRow(const char* date, const char* school)
{
    // One marker names two fields, a date and a school, and so fills a single cell: 1 + 1 + 6
    // columns. It carries no set id, unlike the "<#" markers.
    return RowSpec({continued(), label(QStringLiteral("毕业时间及院校")),
                    value(QStringLiteral("<!%1.%2!>").arg(QLatin1String(date), QLatin1String(school)), 6)},
                   400);
}

void basicData(Builder& builder, const SummarySide& side)
{
    std::vector<RowSpec> rows;
    rows.push_back(RowSpec({label(QStringLiteral("姓名")), value(field("A001", "A0101")),
                            label(QStringLiteral("性别")), value(field("A001", "A0107")),
                            label(QStringLiteral("出生日期")), value(field("A001", "A0111")),
                            label(QStringLiteral("参加工作时间")), value(field("A001", "A0141"))},
                           400));
    rows.push_back(RowSpec({label(QStringLiteral("地区")), value(field("A001", "C0101")),
                            label(QStringLiteral("身份证号码")), value(field("A001", "A0177"), 3),
                            label(QStringLiteral("现从事专业")), value(field("A001", "A0164"))},
                           400));
    // The four rows from here to the second graduationRow() share one merged label at the left.
    // They must stay together and in this order, because the last three only continue the cell
    // that this row starts.
    RowSpec first = educationRow("第一学历", "C0108", "C0109", "C0111");
    first.cells.front() = mergedLabel(QStringLiteral("学历"));
    rows.push_back(first);
    rows.push_back(graduationRow("C0110", "C0112"));
    rows.push_back(educationRow("最高学历", "C0113", "C0114", "C0116"));
    rows.push_back(graduationRow("C0115", "C0117"));
    if (side.isTitle()) {
        rows.push_back(RowSpec({label(QStringLiteral("教龄")), value(field("A001", "C0118")),
                                label(QStringLiteral("任班主任年限")), value(field("A001", "C0119")),
                                label(QStringLiteral("从事本专业年限")), value(field("A001", "C0125")),
                                label(QStringLiteral("学校所在地")), value(field("A001", "C0124"))},
                               400));
    } else {
        // Three pairs instead of four, so the last value spans three columns to fill the row: 5 +
        // 3 = 8. The school's location moves to the next row.
        rows.push_back(RowSpec({label(QStringLiteral("教龄")), value(field("A001", "C0118")),
                                label(QStringLiteral("任班主任年限")), value(field("A001", "C0119")),
                                label(QStringLiteral("从事本专业年限")), value(field("A001", "C0125"), 3)},
                               400));
        // Two tick cells on the same field, one for code 1 and one for code 2. The last value
        // spans two columns to make eight.
        rows.push_back(
            RowSpec({label(QStringLiteral("是否农村教师")), label(QStringLiteral("是")),
                     value(tick("C0130", "1")), label(QStringLiteral("否")), value(tick("C0130", "2")),
                     label(QStringLiteral("学校所在地")), value(field("A001", "C0124"), 2)},
                    400));
    }
    rows.push_back(RowSpec({label(QStringLiteral("现任行政职务")), value(field("A001", "C0122")),
                            label(QStringLiteral("职务任职时间")), value(field("A001", "C0123")),
                            label(QStringLiteral("教师资格类型")), value(field("A001", "C0120"), 3)},
                           400));
    builder.table(TableSpec(kEight, rows));
    spacer(builder);

    // The certificate number one digit per cell.
    std::vector<int> widths{kWidth - 17 * 446};
    RowSpec digits({label(QStringLiteral("教师资格证书号码"))}, 400);
    // Adds a width and a cell in the same pass, which keeps the two counts equal. The 17 digit
    // columns take 17 * 446 = 7582 and leave 2056 for the label; positions count from 1, giving
    // "@!1" to "@!17".
    for (int position = 1; position <= 17; ++position) {
        widths.push_back(446);
        digits.cells.push_back(value(QStringLiteral("@!%1").arg(position)));
    }
    builder.table(TableSpec(widths, {digits}));
    spacer(builder);
}

void qualification(Builder& builder, const SummarySide& side)
{
    std::vector<RowSpec> rows;
    rows.push_back(RowSpec({label(QStringLiteral("现专业系列")), value(field("A001", "C0135")),
                            label(QStringLiteral("现专业技术职务资格")), value(field("A001", "C0136")),
                            label(QStringLiteral("获得资格时间")), value(field("A001", "C0137")),
                            label(QStringLiteral("职称聘任时间")), value(field("A001", "C0138"))},
                           400));
    // The title side adds two rows about the application and the examinations, then a separate
    // table of tick boxes; the merit side fits its extra fields into the same eight-column table.
    if (side.isTitle()) {
        rows.push_back(RowSpec({label(QStringLiteral("聘任年限")), value(field("A001", "C0140")),
                                label(QStringLiteral("拟申报等级")), value(field("A001", "C0141")),
                                label(QStringLiteral("拟申报系列(专业)")), value(field("A001", "C0142")),
                                label(QStringLiteral("拟申报资格")), value(field("A001", "C0143"))},
                               400));
        rows.push_back(RowSpec({label(QStringLiteral("说课评价等级")), value(field("A001", "C0126")),
                                label(QStringLiteral("论文评价等级")), value(field("A001", "C0127")),
                                label(QStringLiteral("计算机应用能力(高级)")), value(field("A012", "C1201")),
                                label(QStringLiteral("计算机应用能力(中级)")), value(field("A012", "C1202"))},
                               400));
        rows.push_back(RowSpec({label(QStringLiteral("外语考试语种")), value(field("A012", "C1203")),
                                label(QStringLiteral("外语考试级别")), value(field("A012", "C1204")),
                                label(QStringLiteral("外语考试成绩")), value(field("A012", "C1205")),
                                label(QStringLiteral("论文信息")), value(field("A008", "C0802"))},
                               400));
        builder.table(TableSpec(kEight, rows));
        spacer(builder);

        // One tick box per promotion way, two ways a row.
        RowSpec first({mergedLabel(QStringLiteral("晋升方式"))}, 400);
        // Both rows exist before the loop, the second opening with the continuation of the first
        // one's merged label.
        RowSpec second({continued()}, 400);
        const std::pair<const char*, const char*> ways[] = {
            {"正常晋升", "01"}, {"破格晋升", "02"}, {"转评", "03"}, {"初次认定", "04"}};
        for (int i = 0; i < 4; ++i) {
            // Codes 01 and 02 go to the first row, 03 and 04 to the second. Each row ends up with
            // 1 + 2 * 2 = 5 cells, one for each of the five widths below.
            RowSpec& row = i < 2 ? first : second;
            row.cells.push_back(label(QString::fromUtf8(ways[i].first)));
            row.cells.push_back(value(tick("C0139", ways[i].second)));
        }
        builder.table(TableSpec({kWidth - 8020, 1805, 2205, 1805, 2205}, {first, second}));
    } else {
        rows.push_back(RowSpec({label(QStringLiteral("聘任年限")), value(field("A001", "C0140")),
                                label(QStringLiteral("说课评价等级")), value(field("A001", "C0126")),
                                label(QStringLiteral("论文评价等级")), value(field("A001", "C0127")),
                                label(QStringLiteral("参评称号")), value(field("A013", "A1301"))},
                               400));
        // Spans of 2 and 6 fill the eight columns, and the row is twice the usual height for the
        // two-line label.
        rows.push_back(RowSpec({label(QStringLiteral("曾获最高荣誉称号\n（以证书印章为准）"), 2),
                                text(field("A009", "C0907"), 6)},
                               800));
        builder.table(TableSpec(kEight, rows));
    }
    spacer(builder);
}

void workRecord(Builder& builder)
{
    // One tall cell takes the whole record. The marker is recognised by "<$" alone, but its
    // closing "$>" still counts, because the body is cut out by position.
    builder.table(TableSpec(
        {1600, kWidth - 1600},
        {RowSpec({label(QStringLiteral("工作及培训进修情况")), text(QStringLiteral("<$A002$>"))}, 1400)}));
    spacer(builder);
}

// A section of a repeating set: a label down the left, a heading row, then either one row of list
// markers (every row of the person in one cell) or a grid of row field markers.
struct Section
{
    QString caption;
    // These add up to 8038, which with the caption's 1600 makes the full 9638. There must be as
    // many widths as headings, and as many markers in each row.
    std::vector<int> widths; // without the caption column
    std::vector<QString> headings;
    std::vector<std::vector<QString>> rows;
    // Enough for a grid row that shows a single record. Sections with list markers set a larger
    // height, since one cell there takes several lines.
    int rowHeight = 400;
};

void section(Builder& builder, const Section& section)
{
    // The caption column is put in front here, matching the label or continuation cell that opens
    // each row below.
    std::vector<int> widths{1600};
    widths.insert(widths.end(), section.widths.begin(), section.widths.end());
    std::vector<RowSpec> rows;
    RowSpec head({mergedLabel(section.caption)}, 400);
    for (const QString& heading : section.headings)
        head.cells.push_back(label(heading));
    rows.push_back(head);
    for (const auto& markers : section.rows) {
        // Continues the caption begun in the heading row, so the caption runs down the whole
        // section however many rows it has.
        RowSpec row({continued()}, section.rowHeight);
        for (const QString& marker : markers)
            row.cells.push_back(value(marker));
        rows.push_back(row);
    }
    TableSpec table(widths, rows);
    table.keepTogether = true;
    builder.table(table);
    spacer(builder);
}

// One row of list markers: each cell lists the field of every row of the set.
std::vector<std::vector<QString>> listRow(const char* set, std::initializer_list<const char*> names)
{
    std::vector<QString> row;
    for (const char* name : names)
        row.push_back(field(set, name));
    // A single row wrapped as a list of rows, so that section() handles it the same way as the
    // grid from gridRows().
    return {row};
}

std::vector<std::vector<QString>> gridRows(QChar open, QChar close, const char* set,
                                           std::initializer_list<const char*> names, int count)
{
    std::vector<std::vector<QString>> rows;
    // Row numbers in markers start at 1. For A004 with a count of 5 the first cell is
    // "<^A004.C0401.1^>" and the last "<^A004.C0406.5^>". The count is fixed in the form, so it
    // has no cells for records beyond it.
    for (int row = 1; row <= count; ++row) {
        std::vector<QString> cells;
        for (const char* name : names)
            cells.push_back(rowField(open, close, set, name, row));
        rows.push_back(cells);
    }
    return rows;
}

void repeatingSets(Builder& builder, const SummarySide& side)
{
    // Shared by both sides, as are the headings, awards, lessons and papers widths; a change here
    // alters both forms.
    const std::vector<int> teaching{1500, 3338, 1000, 1000, 1200};
    const std::vector<QString> teachingHeads{
        QStringLiteral("起止时间"), QStringLiteral("授课名称及其它教学任务"), QStringLiteral("学生人数"),
        QStringLiteral("周学时数"), QStringLiteral("总学时数")};
    const std::vector<int> awards{1200, 3038, 1200, 1200, 1400};
    const std::vector<QString> awardHeads{QStringLiteral("时间"), QStringLiteral("项目"),
                                          QStringLiteral("等级"), QStringLiteral("位次"),
                                          QStringLiteral("批准机关")};
    const std::vector<int> lessons{1300, 2738, 1400, 2600};
    const std::vector<QString> lessonHeads{QStringLiteral("公开课时间"), QStringLiteral("公开课内容"),
                                           QStringLiteral("公开课范围"), QStringLiteral("专家评价意见")};
    const std::vector<int> papers{1200, 3438, 2200, 1200};

    if (side.isTitle()) {
        std::vector<std::vector<QString>> teachingRow =
            listRow("A004", {"C0401", "C0403", "C0404", "C0405", "C0406"});
        // Replaces the plain C0401 list marker in the first cell. This works on the title side
        // only: the merit rules read "<^" as a row field and require more than 16 characters,
        // which this marker does not reach.
        teachingRow.front().front() = QStringLiteral("<^A004^>"); // the periods of every teaching row
        section(builder,
                {QStringLiteral("任现职以来完成教育教学情况"), teaching, teachingHeads, teachingRow, 1400});
        section(builder, {QStringLiteral("任现职以来取得的成果及受奖情况"), awards, awardHeads,
                          listRow("A005", {"C0501", "C0502", "C0503", "C0504", "C0505"}), 1000});
        section(builder, {QStringLiteral("公开课情况"), lessons, lessonHeads,
                          listRow("A006", {"C0601", "C0602", "C0603", "C0604"}), 800});
        section(builder, {QStringLiteral("任现职以来发表、出版的主要论文、著作、作品"),
                          papers,
                          {QStringLiteral("时间"), QStringLiteral("题目"), QStringLiteral("报刊或出版社"),
                           QStringLiteral("位次")},
                          listRow("A007", {"C0701", "C0702", "C0703", "C0704"}),
                          1000});
    } else {
        // The merit side gives each record its own row at the default height: five for teaching,
        // awards and papers, two for lessons.
        section(builder, {QStringLiteral("近五年完成教育教学情况"), teaching, teachingHeads,
                          gridRows(u'^', u'^', "A004", {"C0401", "C0403", "C0404", "C0405", "C0406"}, 5)});
        section(builder, {QStringLiteral("取得的最高级别成果及获奖情况"), awards, awardHeads,
                          gridRows(u'`', u'`', "A005", {"C0501", "C0502", "C0503", "C0504", "C0505"}, 5)});
        section(builder, {QStringLiteral("最高级别公开课、评优课"), lessons, lessonHeads,
                          gridRows(u'%', u'%', "A006", {"C0601", "C0602", "C0603", "C0604"}, 2)});
        section(builder, {QStringLiteral("获奖、发表的主要论文、著作、作品"),
                          papers,
                          {QStringLiteral("时间"), QStringLiteral("题目"), QStringLiteral("报刊或评奖单位"),
                           QStringLiteral("位次")},
                          gridRows(u'~', u'~', "A007", {"C0701", "C0702", "C0703", "C0704"}, 5)});
    }

    // Yearly appraisal: a grid of five years on both sides.
    std::vector<RowSpec> rows;
    RowSpec years(
        {mergedLabel(side.isTitle() ? QStringLiteral("年度考核情况") : QStringLiteral("近五年年度考核")),
         label(side.isTitle() ? QStringLiteral("考核时间") : QStringLiteral("考核年度"))},
        400);
    RowSpec results({continued(), label(QStringLiteral("考核结果"))}, 400);
    // Here the records run across instead of down: column n shows record n of A025, with A2510 in
    // the upper row and A2520 below it. Both rows therefore have to use the same row number.
    for (int row = 1; row <= 5; ++row) {
        years.cells.push_back(value(rowField(u'*', u'*', "A025", "A2510", row)));
        results.cells.push_back(value(rowField(u'*', u'*', "A025", "A2520", row)));
    }
    rows.push_back(years);
    rows.push_back(results);
    // Two label columns and five record columns: 1600 + 1200 + 4 * 1367 + 1370 = 9638, the last
    // one taking up the rounding.
    TableSpec appraisal({1600, 1200, 1367, 1367, 1367, 1367, 1370}, rows);
    appraisal.keepTogether = true;
    builder.table(appraisal);
    spacer(builder);
}

void memos(Builder& builder, const SummarySide& side)
{
    std::vector<RowSpec> rows;
    if (!side.isTitle())
        rows.push_back(
            RowSpec({label(QStringLiteral("课外活动、选修课开设情况")), text(field("A014", "C1401"))}, 1000));
    rows.push_back(
        RowSpec({label(QStringLiteral("专业技术工作及表现情况")), text(field("A003", "C0301"))}, 2400));
    // No marker, so the export leaves this cell as it is. The line breaks keep room above the line
    // for the stamp and the handwritten opinion.
    CellSpec seal(QStringLiteral("\n\n\n（盖章）        年    月    日"));
    seal.format = Format{10, false, {}, Align::Right};
    rows.push_back(RowSpec({label(QStringLiteral("所在单位意见")), seal}, 1600));
    builder.table(TableSpec({1600, kWidth - 1600}, rows));
}

} // namespace

QByteArray SummaryTemplate::build(const SummarySide& side)
{
    // One builder collects all parts, so the order of the calls is the order on the page.
    Builder builder;
    heading(builder, side);
    basicData(builder, side);
    qualification(builder, side);
    workRecord(builder);
    repeatingSets(builder, side);
    memos(builder, side);
    return builder.toBytes();
}

void SummaryTemplate::write(const SummarySide& side, const QString& folder)
{
    QDir(folder).mkpath(QStringLiteral("."));
    // Named after the side's own form, so once the file lies in the program folder
    // SummarySide::templatePath() prefers it to the common template.
    docx::Package::saveAtomically(QDir(folder).filePath(side.variantFile), build(side));
}

} // namespace zcps::sheets
