// Authors the candidate sheet templates: A4 forms of one applicant whose cells carry the
// annotations the candidate sheets fill from.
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
        QString caption;
        QString fields; // "C0401+C0402"
        int span = 1;
        int alignment = align::Centre | align::Middle;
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

    f.listTable(QStringLiteral("十、近五年年度考核情况"), QStringLiteral("A025"), 5, 0,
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
    } catch (const ReportError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 1;
    }
    return 0;
}
