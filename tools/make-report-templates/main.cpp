// Authors the report templates: the candidate sheets (A4 forms of one applicant whose cells carry
// the annotations the candidate sheets fill from) and the three statistics tables (a unit-name
// placeholder and a data area that the counts fill; BB_TableList and BB_Formula of the seed
// describe the same cells).
#include "report/ReportError.h"
#include "report/ReportWorkbook.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDir>

using namespace zcps::report;

namespace {

constexpr int kColumns = 8;

// Lays a form out row by row on an eight-column grid.
class FormBuilder
{
public:
    FormBuilder(const QString& name, QString personType) : m_type(std::move(personType))
    {
        m_sheet.name = name;
        m_sheet.fontSize = 9;
        // A form, not a spreadsheet: no row numbers or column letters around it.
        m_sheet.showRowLabels = false;
        m_sheet.showColumnLabels = false;
        m_sheet.page.marginLeft = 12;
        m_sheet.page.marginRight = 12;
        m_sheet.page.marginTop = 10;
        m_sheet.page.marginBottom = 10;
        m_sheet.setSize(kColumns, 0);
        const double widths[kColumns] = {62, 76, 50, 74, 62, 76, 58, 76};
        for (int c = 0; c < kColumns; ++c)
            m_sheet.setColumnWidth(c + 1, widths[c]);
    }

    // "A004" -> "A004A001" on the title form, "A004A002" on the merit form.
    [[nodiscard]] QString table(const QString& setId) const { return setId + m_type; }

    int row(double height = 15)
    {
        m_row = m_sheet.rowCount();
        m_sheet.insertRows(m_row, 1);
        m_sheet.setRowHeight(m_row, height);
        return m_row;
    }

    void title(const QString& text)
    {
        row(24);
        CellStyle style;
        style.alignment = align::Centre | align::Middle;
        style.fontSize = 16;
        style.bold = true;
        put(1, kColumns, text, {}, style);
    }

    void section(const QString& text)
    {
        row(13);
        CellStyle style;
        style.bold = true;
        style.border = true;
        style.background = qRgb(0xd9, 0xd9, 0xd9);
        put(1, kColumns, text, {}, style);
    }

    // A caption cell: fixed template text.
    void label(int col, const QString& text, int span = 1)
    {
        CellStyle style;
        style.alignment = align::Centre | align::Middle;
        style.border = true;
        put(col, col + span - 1, text, {}, style, true);
    }

    // A data cell named by its annotation.
    void field(int col, const QString& annotation, int span = 1,
               int alignment = align::Centre | align::Middle)
    {
        CellStyle style;
        style.alignment = alignment;
        style.border = true;
        put(col, col + span - 1, {}, annotation, style);
    }

    struct Pair
    {
        QString caption;
        QString annotation;
        int span = 1; // of the data cell
        int alignment = align::Centre | align::Middle;
    };
    // A row of captions, each followed by its data cell, from column 1.
    void pairs(const QList<Pair>& items, double height = 15)
    {
        row(height);
        int col = 1;
        for (const Pair& item : items) {
            label(col++, item.caption);
            field(col, item.annotation, item.span, item.alignment);
            col += item.span;
        }
    }

    struct ListColumn
    {
        ListColumn(const char* caption, const char* fields, int span = 1,
                   int alignment = align::Centre | align::Middle, const char* check = "")
            : caption(QString::fromUtf8(caption)), fields(QString::fromUtf8(fields)), span(span),
              alignment(alignment), check(QString::fromUtf8(check))
        {}
        QString caption;
        QString fields; // "C0401+C0402"
        int span;
        int alignment;
        QString check;
    };
    // A section of a repeating set: the captions' row, then `count` rows filled by one list
    // annotation per column at the top.
    void listTable(const QString& heading, const QString& setId, int count, int order,
                   const QList<ListColumn>& columns, double height = 15)
    {
        section(heading);
        row();
        int col = 1;
        for (const ListColumn& c : columns) {
            label(col, c.caption, c.span);
            col += c.span;
        }
        const QString t = table(setId);
        for (int i = 0; i < count; ++i) {
            row(height);
            col = 1;
            for (const ListColumn& c : columns) {
                field(col,
                      i == 0 ? QStringLiteral("%1.%2:1:%3:%4:%5")
                                   .arg(t, c.fields)
                                   .arg(order)
                                   .arg(count)
                                   .arg(c.check)
                             : QString(),
                      c.span, c.alignment);
                col += c.span;
            }
        }
    }

    [[nodiscard]] const ReportSheet& sheet() const { return m_sheet; }

private:
    void put(int first, int last, const QString& text, const QString& annotation, const CellStyle& style,
             bool fixed = false)
    {
        for (int c = first; c <= last; ++c)
            m_sheet.cell(c, m_row)->style = style;
        ReportCell& cell = *m_sheet.cell(first, m_row);
        cell.text = text;
        cell.annotation = annotation;
        cell.fixed = fixed;
        if (last > first)
            m_sheet.merge({first, m_row, last, m_row});
    }

    QString m_type;
    ReportSheet m_sheet;
    int m_row = 0;
};

QString single(const QString& table, const QString& field, int rowNumber = 1, const QString& check = {},
               int order = 0)
{
    return QStringLiteral("%1.%2:0:%3:%4:%5").arg(table, field).arg(order).arg(rowNumber).arg(check);
}

constexpr int kCentre = align::Centre | align::Middle;
constexpr int kLeft = align::Left | align::Middle;

ReportWorkbook candidateForm(bool merit)
{
    const QString type = merit ? QStringLiteral("A002") : QStringLiteral("A001");
    FormBuilder f(merit ? QStringLiteral("评优申报情况一览表") : QStringLiteral("评审申报情况一览表"), type);
    const QString p = f.table(QStringLiteral("A001"));
    f.title(merit ? QStringLiteral("职称网上评优申报情况一览表")
                  : QStringLiteral("职称网上评审申报情况一览表"));

    f.row();
    f.label(1, QStringLiteral("工作单位"));
    f.field(2, single(p, QStringLiteral("B0110")), 4, kLeft);
    f.label(6, merit ? QStringLiteral("编号") : QStringLiteral("评号"));
    f.field(7, single(p, merit ? QStringLiteral("C0144") : QStringLiteral("C0145")), 2);

    const auto q = [&](const char* field, int rowNumber = 1, const QString& check = {}) {
        return single(p, QString::fromLatin1(field), rowNumber, check);
    };
    f.section(QStringLiteral("一、基本情况"));
    f.pairs({{"姓名", q("A0101")}, {"性别", q("A0107")}, {"出生日期", q("A0111")}, {"参加工作", q("A0141")}});
    f.pairs({{"现从事专业", q("A0164"), 3}, {"身份证号码", q("A0177"), 3}});
    if (merit)
        f.pairs({{"地区", q("C0101")},
                 {"教龄", q("C0118")},
                 {"农村教师：是", q("C0130", 1, "1")},
                 {"否", q("C0130", 1, "2")}});
    else
        f.pairs({{"地区", q("C0101")},
                 {"教龄", q("C0118")},
                 {"班主任年限", q("C0119")},
                 {"学校所在地", q("C0124")}});

    f.section(QStringLiteral("二、学历情况"));
    f.pairs({{"第一学历\n学位", p + ".C0108+C0109:0:0:1:"},
             {"毕业时间", q("C0110")},
             {"所学专业", q("C0111")},
             {"毕业院校", q("C0112")}},
            26);
    f.pairs({{"最高学历\n学位", p + ".C0113+C0114:0:0:1:"},
             {"毕业时间", q("C0115")},
             {"所学专业", q("C0116")},
             {"毕业院校", q("C0117")}},
            26);

    f.section(QStringLiteral("三、资格与任职"));
    f.pairs({{"现专业系列", q("C0135")},
             {"现任资格", q("C0136")},
             {"取得资格", q("C0137")},
             {"聘任时间", q("C0138")}});
    f.pairs({{"教师资格", q("C0120")}, {"证书号码", q("C0121"), 2}, {"行政职务", q("C0122"), 2}});
    if (merit) {
        f.pairs({{"参评称号", single(f.table(QStringLiteral("A013")), QStringLiteral("A1301")), 3},
                 {"聘任年限", q("C0140")},
                 {"说课评价", q("C0126")}});
    } else {
        f.pairs({{"拟申报资格", q("C0143"), 3},
                 {"正常晋升", q("C0139", 1, "01")},
                 {"破格晋升", q("C0139", 1, "02")}});
    }

    const QString training = f.table(QStringLiteral("A002"));
    f.section(QStringLiteral("四、最近两次培训进修"));
    f.row();
    f.label(1, QStringLiteral("起止时间"), 2);
    f.label(3, QStringLiteral("地点"), 2);
    f.label(5, QStringLiteral("内容"), 4);
    for (int n = 1; n <= 2; ++n) {
        f.row(26);
        f.field(1, QStringLiteral("%1.C0201+C0202:0:1:%2:").arg(training).arg(n), 2);
        f.field(3, single(training, QStringLiteral("C0203"), n, {}, 1), 2);
        f.field(5, single(training, QStringLiteral("C0204"), n, {}, 1), 4, kLeft);
    }

    f.listTable(merit ? QStringLiteral("五、近五年完成教育教学情况")
                      : QStringLiteral("五、任现职以来完成教育教学情况"),
                QStringLiteral("A004"), 3, 1,
                {{"起止时间", "C0401+C0402", 2},
                 {"授课名称及其它教学任务", "C0403", 3, kLeft},
                 {"学生人数", "C0404"},
                 {"周学时数", "C0405"},
                 {"总学时数", "C0406"}},
                26);
    f.listTable(merit ? QStringLiteral("六、取得的最高级别成果及获奖情况")
                      : QStringLiteral("六、任现职以来取得的成果及受奖情况"),
                QStringLiteral("A005"), 3, 1,
                {{"时间", "C0501"},
                 {"项目", "C0502", 3, kLeft},
                 {"等级", "C0503"},
                 {"位次", "C0504"},
                 {"批准机关", "C0505", 2, kLeft}});
    f.listTable(merit ? QStringLiteral("七、最高级别公开课、评优课") : QStringLiteral("七、公开课情况"),
                QStringLiteral("A006"), 2, 1,
                {{"时间", "C0601"},
                 {"内容", "C0602", 3, kLeft},
                 {"范围", "C0603"},
                 {"专家评价意见", "C0604", 3, kLeft}});
    f.listTable(QStringLiteral("八、发表、出版的主要论文、著作"), QStringLiteral("A007"), 3, 2,
                {{"时间", "C0701"},
                 {"题目", "C0702", 4, kLeft},
                 {"报刊或出版社", "C0703", 2, kLeft},
                 {"位次", "C0704"}});

    if (merit) {
        f.section(QStringLiteral("九、荣誉与课外活动"));
        f.pairs({{"曾获最高\n荣誉称号", single(f.table(QStringLiteral("A009")), QStringLiteral("C0907")), 7,
                  kLeft}},
                30);
        f.pairs({{"课外活动\n选修课", single(f.table(QStringLiteral("A014")), QStringLiteral("C1401")), 7,
                  kLeft}},
                30);
    } else {
        const QString exams = f.table(QStringLiteral("A012"));
        f.section(QStringLiteral("九、计算机应用能力及外语考试"));
        f.pairs({{"计算机\n（高级）", single(exams, QStringLiteral("C1201"))},
                 {"计算机\n（中级）", single(exams, QStringLiteral("C1202"))},
                 {"外语语种", single(exams, QStringLiteral("C1203"))},
                 {"级别\n成绩", exams + QStringLiteral(".C1204+C1205:0:0:1:")}},
                26);
    }

    f.listTable(QStringLiteral("十、近五年年度考核情况"), QStringLiteral("A025"), 5, 1,
                {{"考核年度", "A2510", 2},
                 {"优秀", "A2520", 2, kCentre, "01"},
                 {"合格", "A2520", 2, kCentre, "02"},
                 {"基本合格", "A2520", 1, kCentre, "03"},
                 {"不合格", "A2520", 1, kCentre, "04"}});

    ReportWorkbook book;
    book.setSheets({f.sheet()});
    book.showSheetTabs(0);
    return book;
}

// A statistics table: title, the unit line, two heading rows and one data row per subject group.
struct HeadingGroup
{
    QString caption;      // row 3; empty: the columns' own captions span both heading rows
    QStringList captions; // row 4, one per column
};

ReportWorkbook statisticsTable(const QString& title, const QStringList& subjects,
                               const QList<HeadingGroup>& groups)
{
    constexpr int kFirstDataRow = 5;
    int columns = 1;
    for (const HeadingGroup& g : groups)
        columns += int(g.captions.size());
    ReportSheet sheet(title, columns, kFirstDataRow + int(subjects.size()) - 1);
    sheet.fontSize = 10;
    sheet.page.landscape = columns > 9;
    sheet.setColumnWidth(1, 72);
    for (int c = 2; c <= columns; ++c)
        sheet.setColumnWidth(c, 62);

    const auto put = [&](int col, int row, const QString& text, int alignment, bool border, bool fixed) {
        ReportCell& cell = *sheet.cell(col, row);
        cell.text = text;
        cell.fixed = fixed;
        cell.style.alignment = alignment;
        cell.style.border = border;
    };
    const auto heading = [&](int col, int row, int lastCol, int lastRow, const QString& text) {
        for (int r = row; r <= lastRow; ++r) {
            for (int c = col; c <= lastCol; ++c)
                put(c, r, {}, kCentre, true, true);
        }
        sheet.cell(col, row)->text = text;
        sheet.cell(col, row)->style.bold = true;
        if (lastCol > col || lastRow > row)
            sheet.merge({col, row, lastCol, lastRow});
    };

    sheet.setRowHeight(1, 32);
    put(1, 1, title, kCentre, false, true);
    sheet.cell(1, 1)->style.fontSize = 15;
    sheet.cell(1, 1)->style.bold = true;
    sheet.merge({1, 1, columns, 1});

    sheet.setRowHeight(2, 22);
    put(1, 2, QStringLiteral("填报单位："), align::Right | align::Middle, false, true);
    put(2, 2, {}, kLeft, false, false);
    sheet.cell(2, 2)->annotation = QStringLiteral("[单位名称]");
    sheet.merge({2, 2, std::min(columns, 6), 2});

    sheet.setRowHeight(3, 22);
    sheet.setRowHeight(4, 30);
    heading(1, 3, 1, 4, QStringLiteral("科目"));
    int col = 2;
    for (const HeadingGroup& g : groups) {
        const int last = col + int(g.captions.size()) - 1;
        if (g.caption.isEmpty()) {
            for (int c = col; c <= last; ++c)
                heading(c, 3, c, 4, g.captions.at(c - col));
        } else {
            heading(col, 3, last, 3, g.caption);
            for (int c = col; c <= last; ++c)
                heading(c, 4, c, 4, g.captions.at(c - col));
        }
        col = last + 1;
    }
    for (int i = 0; i < subjects.size(); ++i) {
        const int row = kFirstDataRow + i;
        sheet.setRowHeight(row, 22);
        heading(1, row, 1, row, subjects.at(i));
        sheet.cell(1, row)->style.bold = false;
        for (int c = 2; c <= columns; ++c)
            put(c, row, {}, kCentre, true, false);
    }

    ReportWorkbook book;
    book.setSheets({sheet});
    book.showSheetTabs(0);
    return book;
}

QList<HeadingGroup> applicantColumns(bool grades)
{
    QList<HeadingGroup> groups;
    if (grades) {
        groups << HeadingGroup{QStringLiteral("高级"), {QStringLiteral("申报"), QStringLiteral("通过")}}
               << HeadingGroup{QStringLiteral("中级"), {QStringLiteral("申报"), QStringLiteral("通过")}};
    } else {
        groups << HeadingGroup{{}, {QStringLiteral("申报人数")}};
    }
    groups << HeadingGroup{QStringLiteral("性别"), {QStringLiteral("男"), QStringLiteral("女")}}
           << HeadingGroup{QStringLiteral("学历"),
                           {QStringLiteral("研究生"), QStringLiteral("本科"), QStringLiteral("专科及以下")}};
    if (!grades)
        groups << HeadingGroup{QStringLiteral("评审结果"),
                               {QStringLiteral("通过"), QStringLiteral("未通过")}};
    return groups;
}

std::vector<std::pair<QString, ReportWorkbook>> statisticsTables()
{
    const auto list = [](const char* text) { return QString::fromUtf8(text).split(QLatin1Char(' ')); };
    return {{QStringLiteral("cell1"),
             statisticsTable(QStringLiteral("高等学校、中专教师、中级职务评审统计表"),
                             list("文化基础课 专业课 实习指导 合计"), applicantColumns(false))},
            {QStringLiteral("cell2"),
             statisticsTable(QStringLiteral("中学教师 高、中级职务评审统计表"),
                             list("语文 数学 英语 物理 化学 生物 政治 历史 地理 信息技术 音体美 其他 合计"),
                             applicantColumns(true))},
            {QStringLiteral("cell3"),
             statisticsTable(QStringLiteral("小学、幼儿园教师 高级职务评审统计表"),
                             list("语文 数学 英语 科学 品德 音体美 信息技术 其他 幼儿园 合计"),
                             applicantColumns(false))}};
}

// A roster: the title row, the unit and date line, one heading row and the template row whose
// annotations name what fills each person's copy of it.
struct RosterColumn
{
    const char* caption;
    const char* annotation;
    double width;
};

ReportWorkbook rosterTemplate(const QString& name, const std::vector<RosterColumn>& columns)
{
    const int last = int(columns.size());
    ReportSheet sheet(name, last, 4);
    sheet.fontSize = 9;
    sheet.page.landscape = true;
    sheet.page.marginLeft = 10;
    sheet.page.marginRight = 10;
    const auto put = [&](int col, int row, const QString& text, const QString& annotation, int alignment,
                         bool border) {
        ReportCell& cell = *sheet.cell(col, row);
        cell.text = text;
        cell.annotation = annotation;
        cell.fixed = annotation.isEmpty();
        cell.style.alignment = alignment;
        cell.style.border = border;
    };

    sheet.setRowHeight(1, 30);
    put(1, 1, name, QStringLiteral("[表头参数]"), kCentre, false);
    sheet.cell(1, 1)->style.fontSize = 15;
    sheet.cell(1, 1)->style.bold = true;
    sheet.merge({1, 1, last, 1});

    // Each label spans two columns: the first columns of a roster are narrow.
    sheet.setRowHeight(2, 20);
    const int half = std::max(4, last / 2 + 1);
    put(1, 2, QStringLiteral("填报单位："), {}, align::Right | align::Middle, false);
    sheet.merge({1, 2, 2, 2});
    put(3, 2, {}, QStringLiteral("[单位名称]"), kLeft, false);
    sheet.merge({3, 2, half - 1, 2});
    put(half, 2, QStringLiteral("填报时间："), {}, align::Right | align::Middle, false);
    sheet.merge({half, 2, half + 1, 2});
    put(half + 2, 2, {}, QStringLiteral("[填报时间]"), kLeft, false);
    sheet.merge({half + 2, 2, last, 2});

    sheet.setRowHeight(3, 30);
    sheet.setRowHeight(4, 20);
    for (int c = 1; c <= last; ++c) {
        const RosterColumn& column = columns.at(size_t(c - 1));
        sheet.setColumnWidth(c, column.width);
        put(c, 3, QString::fromUtf8(column.caption), {}, kCentre, true);
        sheet.cell(c, 3)->style.bold = true;
        put(c, 4, {}, QString::fromLatin1(column.annotation), kCentre, true);
        sheet.cell(c, 4)->fixed = false;
    }

    ReportWorkbook book;
    book.setSheets({sheet});
    book.showSheetTabs(0);
    return book;
}

std::vector<std::pair<QString, ReportWorkbook>> rosterTemplates()
{
    return {{QStringLiteral("职称参评人员呈报表"),
             rosterTemplate(QStringLiteral("职称参评人员呈报表"), {{"序号", "Number", 30},
                                                                   {"评号", "C0145", 44},
                                                                   {"姓名\n出生日期", "A0101+A0111", 64},
                                                                   {"性别", "A0107", 30},
                                                                   {"单位", "B0110", 110},
                                                                   {"现从事专业", "A0164", 70},
                                                                   {"最高学历", "C0113", 50},
                                                                   {"现专业技术职务资格", "C0136", 90},
                                                                   {"获得资格时间", "C0137", 56},
                                                                   {"拟申报资格", "C0143", 90},
                                                                   {"教龄", "C0118", 30}})},
            {QStringLiteral("评优参评人员呈报表"),
             rosterTemplate(QStringLiteral("评优参评人员呈报表"), {{"序号", "Number", 30},
                                                                   {"姓名", "A0101", 46},
                                                                   {"性别", "A0107", 30},
                                                                   {"出生日期", "A0111", 60},
                                                                   {"单位", "B0110", 100},
                                                                   {"现从事专业", "A0164", 64},
                                                                   {"最高学历", "C0113", 46},
                                                                   {"公开课", "A006", 130},
                                                                   {"论文", "A007", 130},
                                                                   {"曾获最高荣誉称号", "C0907", 110},
                                                                   {"联系人", "LinkMan", 44},
                                                                   {"联系电话", "LinkTelephone", 70}})},
            {QStringLiteral("评委推荐一览表"),
             rosterTemplate(QStringLiteral("评委推荐一览表"), {{"序号", "Number", 30},
                                                               {"姓名", "A0101", 46},
                                                               {"性别", "A0107", 30},
                                                               {"出生日期", "A0111", 60},
                                                               {"单位", "B0110", 110},
                                                               {"现从事专业", "A0164", 64},
                                                               {"现专业技术职务资格", "C0136", 90},
                                                               {"宅电\n手机", "C0133+C0134", 80},
                                                               {"年度", "C1101", 36},
                                                               {"工作情况", "C1102", 130},
                                                               {"联系人", "LinkMan", 44},
                                                               {"联系电话", "LinkTelephone", 70}})}};
}

// A ballot: title, the key-code line, two heading rows and the template row whose annotations
// name the fields of each candidate row (candidate rows start at row 5; the title ballot's column 4
// is the evaluation number). Each vote gets a tick column, which the data sheet fills with counts.
struct BallotColumn
{
    QString caption;
    QString field;
    double width;
};

ReportWorkbook ballot(const QString& title, const QString& keyCaption, const QString& placeholder,
                      const QList<BallotColumn>& columns, const QString& honourTitleCell)
{
    const int last = int(columns.size());
    ReportSheet sheet(title, last, 5);
    sheet.fontSize = 10.5;
    sheet.showRowLabels = false;
    sheet.showColumnLabels = false;
    sheet.page.marginLeft = 12;
    sheet.page.marginRight = 12;
    for (int c = 1; c <= last; ++c)
        sheet.setColumnWidth(c, columns.at(c - 1).width);
    const auto put = [&](int col, int row, const QString& text, int alignment, bool border, bool fixed) {
        ReportCell& cell = *sheet.cell(col, row);
        cell.text = text;
        cell.fixed = fixed;
        cell.style.alignment = alignment;
        cell.style.border = border;
    };

    sheet.setRowHeight(1, 34);
    put(1, 1, title, kCentre, false, true);
    sheet.cell(1, 1)->style.fontSize = 16;
    sheet.cell(1, 1)->style.bold = true;
    sheet.merge({1, 1, last, 1});

    sheet.setRowHeight(2, 22);
    put(1, 2, keyCaption, align::Right | align::Middle, false, true);
    put(2, 2, {}, kLeft, false, false);
    sheet.cell(2, 2)->annotation = placeholder;
    sheet.merge({2, 2, 4, 2});
    if (!honourTitleCell.isEmpty()) {
        put(5, 2, {}, kLeft, false, false);
        sheet.cell(5, 2)->annotation = honourTitleCell;
        sheet.merge({5, 2, last, 2});
    }

    sheet.setRowHeight(3, 20);
    sheet.setRowHeight(4, 20);
    const int votes = 3;
    const int firstVote = last - votes + 1;
    for (int c = 1; c < firstVote; ++c) {
        for (int r = 3; r <= 4; ++r)
            put(c, r, {}, kCentre, true, true);
        sheet.cell(c, 3)->text = columns.at(c - 1).caption;
        sheet.cell(c, 3)->style.bold = true;
        sheet.merge({c, 3, c, 4});
    }
    for (int c = firstVote; c <= last; ++c) {
        put(c, 3, {}, kCentre, true, true);
        put(c, 4, columns.at(c - 1).caption, kCentre, true, true);
        sheet.cell(c, 4)->style.bold = true;
    }
    sheet.cell(firstVote, 3)->text = QStringLiteral("表决意见（划“√”）");
    sheet.cell(firstVote, 3)->style.bold = true;
    sheet.merge({firstVote, 3, last, 3});

    sheet.setRowHeight(5, 24);
    for (int c = 1; c <= last; ++c) {
        put(c, 5, {}, kCentre, true, false);
        sheet.cell(c, 5)->annotation = columns.at(c - 1).field;
    }

    ReportWorkbook book;
    book.setSheets({sheet});
    book.showSheetTabs(0);
    return book;
}

std::vector<std::pair<QString, ReportWorkbook>> ballots()
{
    return {
        {QStringLiteral("职务任职资格评审表决票"),
         ballot(QStringLiteral("职务任职资格评审表决票"), QStringLiteral("学科："), QStringLiteral("[学科]"),
                {{QStringLiteral("工作单位"), QStringLiteral("B0110"), 150},
                 {QStringLiteral("姓名"), QStringLiteral("A0101"), 60},
                 {QStringLiteral("现从事专业"), QStringLiteral("A0164"), 90},
                 {QStringLiteral("评号"), QStringLiteral("C0145"), 50},
                 {QStringLiteral("同意"), QStringLiteral("C0105"), 52},
                 {QStringLiteral("不同意"), QStringLiteral("C0106"), 52},
                 {QStringLiteral("弃权"), QStringLiteral("C0107"), 52}},
                {})},
        // The honour-title ballot reads columns 1, 2, 7 and 8 of the same row.
        {QStringLiteral("评优参评人员表决票"),
         ballot(QStringLiteral("评优参评人员表决票"), QStringLiteral("参评称号："), QStringLiteral("[称号]"),
                {{QStringLiteral("编号"), QStringLiteral("C0144"), 45},
                 {QStringLiteral("姓名"), QStringLiteral("A0101"), 55},
                 {QStringLiteral("工作单位"), QStringLiteral("B0110"), 140},
                 {QStringLiteral("现从事专业"), QStringLiteral("A0164"), 85},
                 {QStringLiteral("性别"), QStringLiteral("A0107"), 35},
                 {QStringLiteral("同意"), QStringLiteral("A1304"), 50},
                 {QStringLiteral("不同意"), QStringLiteral("A1305"), 50},
                 {QStringLiteral("弃权"), QStringLiteral("A1306"), 50}},
                QStringLiteral("[荣誉称号评审名称]"))}};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? args.at(1) : QStringLiteral(ZCPS_RESOURCES_DIR "/Cell");
    QDir().mkpath(folder);
    try {
        for (const auto& [merit, name] : {std::pair{false, QStringLiteral("职称网上评审申报情况一览表")},
                                          std::pair{true, QStringLiteral("职称网上评优申报情况一览表")}}) {
            const QString path = QDir(folder).filePath(name + QStringLiteral(".sheet.json"));
            candidateForm(merit).save(path);
            std::printf("%s\n", qPrintable(path));
        }
        auto books = statisticsTables();
        for (auto& roster : rosterTemplates())
            books.push_back(std::move(roster));
        for (auto& entry : ballots())
            books.push_back(std::move(entry));
        for (const auto& [name, book] : books) {
            const QString path = QDir(folder).filePath(name + QStringLiteral(".sheet.json"));
            book.save(path);
            std::printf("%s\n", qPrintable(path));
        }
    } catch (const ReportError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 1;
    }
    return 0;
}
