/*
 * Turns a roster template into a finished sheet with one row per person. PrepareRosterSheet must
 * have loaded the template before FillRoster runs. FillRoster reads the persons, fills the header,
 * takes the last row as the pattern, removes it and appends a copy for each person. fillCell then
 * picks each cell's text by annotation, mostly through fieldText, which formats by the
 * dictionary's field type and translates codes. The dictionary, code and line tables are members
 * that FillRoster loads first; names the dictionary lacks collect in m_missing and are returned.
 */
#include "listtools/RosterFiller.h"

#include "db/Connection.h"
#include "db/Dates.h"
#include "report/ReportSheet.h"
#include "report/ReportWorkbook.h"
#include "report/SheetPainter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSqlQuery>

namespace zcps::listtools {
namespace {

constexpr int kCentred = report::align::Centre | report::align::Middle;
constexpr int kLeftMiddle = report::align::Left | report::align::Middle;
constexpr int kLeftTop = report::align::Left | report::align::Top;
const QString kLineEnd = QStringLiteral("\r\n");
constexpr double kRowPadding = 4; // points of room around a grown row's text

// Reads a column straight from the person's record, without the dictionary; a column that is
// absent or null gives an empty text.
QString cellValue(const QSqlRecord& person, const QString& column)
{
    const int index = person.indexOf(column);
    if (index < 0)
        return {};
    const QVariant value = person.value(index);
    return value.isNull() ? QString() : value.toString().trimmed();
}

// Points to the screen's pixels: rows are sized for the screen, where the roster is read; paper
// has finer units and needs no more.
double screenScale()
{
    // Without a screen 96 dots per inch is assumed, which gives 96 / 72 = 1.33 pixels per point.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return (screen ? screen->logicalDotsPerInchY() : 96.0) / 72.0;
}

// These annotations match in any letter case, while the other special names in fillCell must match
// exactly. Their cells come straight from the record, so they need no dictionary entry.
bool isContactName(const QString& annotation)
{
    const QString name = annotation.toLower();
    return name == QStringLiteral("linkman") || name == QStringLiteral("linktelephone") ||
           name == QStringLiteral("linkcombinedset");
}

} // namespace

RosterFiller::RosterFiller(db::Connection& connection, report::ReportWorkbook& workbook)
    : m_connection(connection), m_workbook(workbook)
{}

int RosterFiller::PrepareRosterSheet(const QString& cellFileName)
{
    m_workbook.setLanguage(2052);
    const int result = m_workbook.open(cellFileName);
    m_workbook.setSheetName(0, QStringLiteral("花名册"));
    return result;
}

QString RosterFiller::loadErrorText(int result)
{
    switch (result) {
    case report::ReportWorkbook::kMissing:
        return QStringLiteral("缺少“花名册”模板文件！");
    case report::ReportWorkbook::kUnreadable:
        return QStringLiteral("文件操作错误！");
    case report::ReportWorkbook::kNotATemplate:
        return QStringLiteral("文件格式错误！");
    default:
        return {};
    }
}

// Keys are normalised here, and fieldText must build its lookups the same way: field names trimmed
// and in upper case, codes as "AC\n01" for CodeID "ac" and Code "01". The first row of a repeated
// field name is kept, whereas the last row of a repeated code wins.
void RosterFiller::loadDictionary()
{
    m_fields.clear();
    m_codes.clear();
    QSqlQuery fields =
        m_connection.query(QStringLiteral("select FieldName, FieldType, CodeID from sr_SourceItem"));
    while (fields.next()) {
        const QString name = fields.value(0).toString().trimmed().toUpper();
        if (!m_fields.contains(name))
            m_fields.insert(
                name, {fields.value(1).toString().trimmed().toUpper(), fields.value(2).toString().trimmed()});
    }
    QSqlQuery codes = m_connection.query(QStringLiteral("select CodeID, Code, Description from sr_CodeItem"));
    while (codes.next()) {
        m_codes.insert(codes.value(0).toString().trimmed().toUpper() + QLatin1Char('\n') +
                           codes.value(1).toString().trimmed(),
                       codes.value(2).toString());
    }
}

// Collects all of a person's rows into one text, in id order. With prefix C06 it selects C0601 to
// C0604, joins the four with spaces and ends each row with a line break, so two rows give two
// lines. A null part stays as an empty piece between its spaces. The digits are passed as
// arguments because "%201" in the pattern would be read as place marker 20.
QHash<QString, QString> RosterFiller::loadLines(const QString& table, const QString& prefix)
{
    QHash<QString, QString> lines;
    QSqlQuery q =
        m_connection.query(QStringLiteral("select A0100, %2%3, %2%4, %2%5, %2%6 from %1 order by A0100, id")
                               .arg(table, prefix, QStringLiteral("01"), QStringLiteral("02"),
                                    QStringLiteral("03"), QStringLiteral("04")));
    while (q.next()) {
        QStringList parts;
        for (int i = 1; i <= 4; ++i)
            parts << (q.value(i).isNull() ? QString() : q.value(i).toString());
        lines[q.value(0).toString()] += parts.join(QLatin1Char(' ')) + kLineEnd;
    }
    return lines;
}

// The dictionary is asked before the record, so an unknown name is reported even if the statement
// returns such a column. A coded VARCHAR value is replaced by its description, and a code that the
// table lacks gives an empty text. Dates are formatted to the day or to the month by field type.
std::optional<QString> RosterFiller::fieldText(const QSqlRecord& person, const QString& name)
{
    const auto field = m_fields.constFind(name.trimmed().toUpper());
    if (field == m_fields.constEnd()) {
        if (!m_missing.contains(name))
            m_missing << name;
        return std::nullopt;
    }
    const int index = person.indexOf(name.trimmed());
    // A field the statement does not return leaves the cell empty.
    if (index < 0 || person.value(index).isNull())
        return QString();
    const QVariant value = person.value(index);
    if (field->type == QStringLiteral("DATETIME"))
        return dates::formatDate(value);
    if (field->type == QStringLiteral("DATETIME6"))
        return dates::formatMonth(value);
    const QString text = value.toString().trimmed();
    if (field->type == QStringLiteral("VARCHAR") && !field->codeId.isEmpty() && !text.isEmpty())
        return m_codes.value(field->codeId.toUpper() + QLatin1Char('\n') + text);
    return text;
}

// Expects the row to be pasted and centred already. A single name that the dictionary lacks leaves
// the cell's pasted text as it is; in a "+" list it counts as empty.
void RosterFiller::fillCell(int col, int row, const QString& annotation, const QSqlRecord& person, int number)
{
    if (annotation == QStringLiteral("C0907"))
        m_workbook.setAlignment(col, row, 0, kLeftTop);
    if (annotation == QStringLiteral("B0110")) {
        m_workbook.setText(col, row, 0, cellValue(person, QStringLiteral("Description")));
    } else if (annotation == QStringLiteral("A006")) {
        m_workbook.setText(col, row, 0, m_a006.value(cellValue(person, QStringLiteral("A0100"))));
    } else if (annotation == QStringLiteral("A007")) {
        m_workbook.setText(col, row, 0, m_a007.value(cellValue(person, QStringLiteral("A0100"))));
    } else if (isContactName(annotation)) {
        m_workbook.setText(col, row, 0, cellValue(person, annotation));
    } else if (!annotation.contains(QLatin1Char('+'))) {
        // A running number, unless the dictionary has a field of that name.
        if (annotation == QStringLiteral("Number") && !m_fields.contains(QStringLiteral("NUMBER"))) {
            m_workbook.setText(col, row, 0, QString::number(number));
            return;
        }
        if (const auto text = fieldText(person, annotation))
            m_workbook.setText(col, row, 0, *text);
    } else {
        QString joined;
        for (const QString& part : annotation.split(QLatin1Char('+'))) {
            const QString text = fieldText(person, part).value_or(QString());
            // Empty parts before the first text are dropped, later ones keep their line: the texts
            // "", "x", "" give "x" followed by one line break.
            joined = joined.isEmpty() ? text : joined + kLineEnd + text;
        }
        m_workbook.setAlignment(col, row, 0, kLeftTop);
        m_workbook.setText(col, row, 0, joined);
    }
}

QStringList RosterFiller::FillRoster(const db::BoundQuery& persons, const RosterHeader& header,
                                     const Progress& progress)
{
    m_missing.clear();
    // All persons are read before the sheet is touched, so a failing statement leaves the template
    // unchanged, and the query is released before the lookup tables are read.
    std::vector<QSqlRecord> rows;
    {
        QSqlQuery q = m_connection.query(persons.sql, persons.values);
        while (q.next())
            rows.push_back(q.record());
    }

    m_workbook.setText(1, 1, 0,
                       QStringLiteral("Velmora市 ") + header.honourTitle + QStringLiteral(" 参评人员一览表"));
    if (header.pBound == 1) {
        // Rows and columns count from 1 and the counts are one above the last number, so a
        // rowCount of 6 means rows 1 to 5.
        for (int row = 1; row < m_workbook.rowCount(0); ++row) {
            for (int col = 1; col < m_workbook.columnCount(0); ++col) {
                const QString annotation = m_workbook.annotation(col, row, 0);
                if (annotation == QStringLiteral("[表头参数]")) {
                    m_workbook.setText(col, row, 0,
                                       QStringLiteral("Velmora市") + header.honourTitle +
                                           QStringLiteral("推荐人选一览表"));
                    m_workbook.setAlignment(col, row, 0, kCentred);
                } else if (annotation == QStringLiteral("[单位名称]")) {
                    m_workbook.setText(col, row, 0, header.DwDescription);
                    m_workbook.setAlignment(col, row, 0, kLeftMiddle);
                } else if (annotation == QStringLiteral("[填报时间]")) {
                    m_workbook.setText(col, row, 0, header.today.toString(QStringLiteral("yyyy年MM月dd日")));
                    m_workbook.setAlignment(col, row, 0, kLeftMiddle);
                }
            }
        }
    }

    const int templateRow = m_workbook.rowCount(0) - 1;
    const int lastColumn = m_workbook.columnCount(0) - 1;
    if (templateRow < 1)
        return m_missing;
    // Annotations and height are saved and the row is copied before it is deleted, because every
    // person's row is built from them afterwards.
    QStringList annotations;
    for (int col = 1; col <= lastColumn; ++col)
        annotations << m_workbook.annotation(col, templateRow, 0);
    const double rowHeight = m_workbook.sheet(0)->rowHeight(templateRow);
    m_workbook.setCurrentSheet(0);
    m_workbook.copyRange(1, templateRow, lastColumn, templateRow);
    m_workbook.deleteRows(templateRow, 1, 0);

    // With no persons the sheet keeps just its header part, the dictionary is not read and the
    // returned list is empty.
    if (!rows.empty()) {
        loadDictionary();
        // The line tables are read only if a cell asks for them; otherwise the map is emptied so
        // that no lines of an earlier fill remain.
        m_a006 = annotations.contains(QStringLiteral("A006"))
                     ? loadLines(QStringLiteral("A006A002"), QStringLiteral("C06"))
                     : QHash<QString, QString>();
        m_a007 = annotations.contains(QStringLiteral("A007"))
                     ? loadLines(QStringLiteral("A007A002"), QStringLiteral("C07"))
                     : QHash<QString, QString>();
        const double scale = screenScale();
        const report::SheetPainter painter(*m_workbook.sheet(0), scale); // for the texts' heights
        const int total = int(rows.size());
        if (progress)
            progress(0, total);
        for (int i = 0; i < total; ++i) {
            const int row = m_workbook.rowCount(0);
            m_workbook.insertRows(row, 1, 0);
            m_workbook.paste(1, row, 0);
            for (int col = 1; col <= lastColumn; ++col) {
                // Centring comes first, since fillCell may then switch the cell to left and top
                // for long or joined texts.
                m_workbook.setAlignment(col, row, 0, kCentred);
                const QString& annotation = annotations.at(col - 1);
                if (!annotation.isEmpty())
                    fillCell(col, row, annotation, rows[size_t(i)], i + 1);
            }
            // The template row's height, grown so that every cell's text shows whole as the sheet
            // paints it.
            report::ReportSheet& sheet = *m_workbook.sheet(0);
            // The painter measures in pixels, the sheet stores points. With a template height of
            // 20 and a scale of 4/3, a text 40 pixels high needs 40 / (4/3) + 4 = 34 points, so
            // the row grows to 34; a lower text leaves it at 20.
            double needed = rowHeight;
            for (int col = 1; col <= lastColumn; ++col) {
                const double text = painter.textHeight(*sheet.cell(col, row), sheet.columnWidth(col) * scale);
                if (text > 0)
                    needed = std::max(needed, text / scale + kRowPadding);
            }
            sheet.setRowHeight(row, needed);
            if (progress)
                progress(i + 1, total);
        }
    }
    m_workbook.goToCell(1, 1);
    m_workbook.showVerticalScroll(1, 0);
    m_workbook.showHorizontalScroll(1, 0);
    return m_missing;
}

} // namespace zcps::listtools
