/*
 * Fills a ballot sheet from a template and a database query. The annotations of the template's
 * last row name database fields, and they decide which person columns are selected and how each
 * column is shown. A build resets the template, queries the candidates, loads the lookups, writes
 * the headings, plans the columns, and then replaces the template row with one pasted copy per
 * candidate. Both sides share this path and differ through BallotSide. The honour ballot has a
 * shorter path of its own that puts two candidates on a row.
 */
#include "meeting/ballots/BallotSheetBuilder.h"

#include "app/Session.h"
#include "db/Recordset.h"
#include "db/SqlNames.h"
#include "lists/MeritOrderClause.h"
#include "report/ReportWorkbook.h"
#include "ui/Ui.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <vector>

namespace zcps::meeting {

namespace {

const QString kRosterTitle = QStringLiteral("生成花名册");
constexpr int kCandidateFormat = 36;
// Must stay twice kHonourRows: the right half of a row shows the candidate kHonourRows places
// after the left one.
constexpr int kHonourPage = 100;
constexpr int kHonourRows = 50;

// A dictionary entry; codeSet is empty for a field that holds plain values.
struct Field
{
    QString type;
    QString codeSet;
};

// The lookups of one build, read once.
struct Lookups
{
    QHash<QString, QString> units;                    // code -> description
    QHash<QString, QHash<QString, QString>> codeSets; // set (upper case) -> code -> description
    QHash<QString, Field> dictionary;                 // field name (upper case) -> entry

    // Keys are stored in upper case, so the set name is raised before the search. An unknown set
    // gives an empty table instead of an error, and its codes then simply have no description.
    [[nodiscard]] const QHash<QString, QString>& codes(const QString& set) const
    {
        // Static, because callers keep a reference or pointer to the result.
        static const QHash<QString, QString> none;
        const auto it = codeSets.constFind(set.toUpper());
        return it == codeSets.cend() ? none : *it;
    }
};

// What one column of the candidate rows shows, worked out once per build from its annotation.
struct ColumnPlan
{
    enum class Kind
    {
        Blank,
        Unit,
        Count,
        Coded,
        Text,
        Date,
        Month,
        Other
    };
    // Columns without an annotation, or whose field is missing, keep this default and are skipped
    // when rows are filled.
    Kind kind = Kind::Blank;
    // Stays -1 when the query has no such field; among the filled columns, only Unit can still
    // have it.
    int index = -1;                                 // the candidates' field
    // Points into the build's Lookups, so the code sets must be fully loaded before the columns
    // are planned and must not change afterwards.
    const QHash<QString, QString>* codes = nullptr; // Coded: code -> description
};

// The columns of a table, as the database names them.
QStringList columnsOf(db::Connection& c, const QString& table)
{
    // The query fetches no rows but still describes its columns. The table name goes into the
    // statement as text, so pass only fixed names.
    const QSqlRecord record = c.query(QStringLiteral("Select * from %1 limit 0").arg(table)).record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

// A count holds a value when it is neither Null, blank nor zero.
QString holdsValue(const QString& column)
{
    // Null becomes an empty text and fails the first test. The comparison is between texts: " 0 "
    // is trimmed and rejected, while "3" passes.
    return QStringLiteral("(coalesce(trim(%1),'') <> '' and trim(%1) <> '0')").arg(column);
}

// The merit sheets' title: the year of the build and the honour title.
QString sheetTitle(const QString& honourName)
{
    return QString::number(QDate::currentDate().year()) + QStringLiteral("年度 Velmora市“") + honourName +
           QStringLiteral("”投票表");
}

} // namespace

const BallotSide& BallotSide::title()
{
    // The values follow the member order of BallotSide. The order of the three count fields
    // matters as well, since the re-vote filter picks the second and third by index. The quoted
    // lists are put into SQL as they stand, so they must remain fixed texts.
    static const BallotSide side{false,
                                 QStringLiteral("Cell/职务任职资格评审表决票.sheet.json"),
                                 QStringLiteral("[学科]"),
                                 QStringLiteral("AM"),
                                 QStringLiteral("全部学科"),
                                 {QStringLiteral("C0105"), QStringLiteral("C0106"), QStringLiteral("C0107")},
                                 QStringLiteral("sr_PS_Department"),
                                 QStringLiteral("'AC','AX','AI','AJ','AD','AM','AH','OB'"),
                                 QStringLiteral("'a001'"),
                                 false};
    return side;
}

const BallotSide& BallotSide::merit()
{
    // Static, like the title side, because a builder keeps only a reference to its side.
    static const BallotSide side{true,
                                 QStringLiteral("Cell/评优参评人员表决票.sheet.json"),
                                 QStringLiteral("[称号]"),
                                 QStringLiteral("AQ"),
                                 QStringLiteral("全部称号"),
                                 {QStringLiteral("A1304"), QStringLiteral("A1305"), QStringLiteral("A1306")},
                                 QStringLiteral("sr_Py_Department"),
                                 QStringLiteral("'AC','AX','AI','AD','OB','AQ','ZA'"),
                                 QStringLiteral("'a001','a013'"),
                                 true};
    return side;
}

// The builder owns none of its three arguments; the session, side and workbook must outlive it.
BallotSheetBuilder::BallotSheetBuilder(Session& session, const BallotSide& side,
                                       report::ReportWorkbook& workbook)
    : m_session(session), m_side(side), m_book(workbook)
{}

QString BallotSheetBuilder::templatePath() const
{
    return programPath(m_side.templateFile);
}

QStringList BallotSheetBuilder::splitCodes(const QString& list)
{
    // Splitting an empty text would give one empty code, which would then filter out every
    // candidate instead of none.
    if (list.isEmpty())
        return {};
    // Length decides before the separator is looked for: "0101" has four characters and comes back
    // whole, while "0101:0102" has nine and gives two codes.
    if (list.size() <= 4)
        return {list};
    return list.split(QLatin1Char(':'));
}

bool BallotSheetBuilder::LoadBallotTemplate()
{
    // Only the three listed results count as failures; any other value is taken as an opened
    // template.
    const int opened = m_book.open(templatePath(), QString());
    QString text;
    switch (opened) {
    case report::ReportWorkbook::kMissing:
        text = QStringLiteral("缺少“花名册”模板文件！");
        break;
    case report::ReportWorkbook::kUnreadable:
        text = QStringLiteral("文件操作错误！");
        break;
    case report::ReportWorkbook::kNotATemplate:
        text = QStringLiteral("文件格式错误！");
        break;
    default:
        return true;
    }
    ui::message(text, kRosterTitle, ui::Icon::Critical);
    return false;
}

bool BallotSheetBuilder::ResetBallotSheet()
{
    // On failure nothing more is touched, and the caller must stop. On success the template row is
    // present again and the rows of an earlier build are gone, which is why builds start here.
    if (!LoadBallotTemplate())
        return false;
    m_book.setSheetName(0, QStringLiteral("花名册"));
    m_book.showHorizontalScroll(1, 0);
    m_book.showVerticalScroll(1, 0);
    return true;
}

QString BallotSheetBuilder::codeDescription(const QString& codeSet, const QString& code)
{
    // A missing row and a Null description both give an empty text, so callers can't tell them
    // apart.
    const QVariant d = m_session.MainConnection.scalar(
        QStringLiteral("Select Description from sr_CodeItem where CodeID = ? and Code = ?"), {codeSet, code});
    return d.isValid() && !d.isNull() ? d.toString() : QString();
}

void BallotSheetBuilder::BuildBallotSheet(const QString& key, const QString& keyText, const QString& subjects,
                                          bool counts)
{
    // The counts flag changes only what the count columns show, not which candidates are listed.
    build(key, keyText, subjects, counts, false);
}

void BallotSheetBuilder::BuildRevoteSheet(const QString& key, const QString& keyText, const QString& subjects,
                                          bool counts)
{
    // Same selection as the ballot sheet, narrowed to candidates with a disagree or abstain count.
    build(key, keyText, subjects, counts, true);
}

void BallotSheetBuilder::build(const QString& key, const QString& keyText, const QString& subjects,
                               bool counts, bool revote)
{
    // The steps below depend on their order: annotations before the query, lookups before the
    // column plans, and plans before the template row is removed.
    if (!ResetBallotSheet())
        return;
    db::Connection& c = m_session.MainConnection;
    // Needed only for the merit title; the title side shows keyText instead.
    const QString honourName = m_side.isMerit ? codeDescription(QStringLiteral("AQ"), key) : QString();

    // The annotations of the template row, each once.
    const int sheet = 0;
    // Row and column 0 are not used for content, so the last row is the count less one: with a row
    // count of 6, the template row is 5.
    const int templateRow = m_book.rowCount(sheet) - 1;
    const int lastColumn = m_book.columnCount(sheet) - 1;
    QStringList annotations;
    for (int col = 1; col <= lastColumn; ++col) {
        const QString a = m_book.annotation(col, templateRow, sheet);
        if (!a.isEmpty() && !annotations.contains(a, Qt::CaseInsensitive))
            annotations << a;
    }

    // Candidates: only the person columns the template shows (named as the database names them,
    // so no annotation enters the statement), the key code matched exactly, then the picked
    // subjects, all bound.
    const QString person = m_side.isMerit ? QStringLiteral("a001") : QStringLiteral("A001A001");
    // These come from the joined a013 rows and are selected whether the template shows them or
    // not. The loop below leaves them out of the person columns so that no name appears twice in
    // the result.
    static const QStringList honourColumns{
        QStringLiteral("A1301"), QStringLiteral("A1302"), QStringLiteral("A1303"), QStringLiteral("A1304"),
        QStringLiteral("A1305"), QStringLiteral("A1306"), QStringLiteral("A1307")};
    // A0100 is selected in every case, so the loop skips it to avoid a duplicate column.
    QStringList selected{person + QStringLiteral(".A0100")};
    for (const QString& column :
         columnsOf(c, m_side.isMerit ? QStringLiteral("A001A002") : QStringLiteral("A001A001")))
        if (db::isPlainName(column) && annotations.contains(column, Qt::CaseInsensitive) &&
            column.compare(QLatin1String("A0100"), Qt::CaseInsensitive) != 0 &&
            !(m_side.isMerit && honourColumns.contains(column, Qt::CaseInsensitive)))
            selected << person + QLatin1Char('.') + column;
    if (m_side.isMerit)
        for (const QString& column : honourColumns)
            selected << QStringLiteral("a013.") + column;

    // Parameters are matched by position: the key comes first because its mark precedes those of
    // the subjects.
    QVariantList params{key};
    const QStringList subjectCodes = splitCodes(subjects);
    QString sql = QStringLiteral("Select ") + selected.join(QStringLiteral(", "));
    if (m_side.isMerit) {
        // The join with a013 gives one row per matching honour row, so a person with two rows for
        // the same title is listed twice. A person whose A0164 has no 'AC' code is dropped by the
        // inner join.
        sql += QStringLiteral(" from A001A002 a001 inner join sr_CodeItem sss on "
                              "sss.CodeID = 'AC' and sss.Code = a001.A0164 inner join A013A002 a013 on "
                              "a001.A0100 = a013.A0100 where a013.A1301 = ?");
    } else {
        // The inner join supplies the Spell used for sorting, and also drops persons whose A0164
        // has no 'AC' code.
        sql += QStringLiteral(" from A001A001 inner join sr_CodeItem on sr_CodeItem.CodeID = 'AC' "
                              "and sr_CodeItem.Code = A001A001.A0164 where A001A001.C0143 = ?");
    }
    // With no subject picked the condition is left out, so all subjects are included. Otherwise
    // the number of marks must equal the number of codes appended to params.
    if (!subjectCodes.isEmpty()) {
        sql += QStringLiteral(" and A0164 in (%1)").arg(db::boundMarks(int(subjectCodes.size())));
        for (const QString& code : subjectCodes)
            params << code;
    }
    // One of the two counts is enough: disagree "2" with abstain "0" keeps the candidate, while
    // "0" and Null leave the candidate out.
    if (revote)
        sql += QStringLiteral(" and (%1 or %2)")
                   .arg(holdsValue(m_side.countFields.at(1)), holdsValue(m_side.countFields.at(2)));
    if (m_side.isMerit)
        sql += QStringLiteral(" order by ") +
               lists::MeritOrderClause::orderList(lists::MeritOrderClause::ensureLoaded(m_session));
    else
        // Ordered as the columns compare (without regard to case), on texts lowered once per row:
        // PostgreSQL's case-insensitive text would lower both sides at every comparison.
        sql += QStringLiteral(" order by lower(cast(sr_CodeItem.Spell as text)) desc, "
                              "lower(cast(A001A001.C0145 as text))");

    // The statement is complete here, with as many parameters as marks: the key plus one for each
    // subject code.
    db::Recordset candidates(c, sql, db::Recordset::Lock::ReadOnly, params);
    // Returning here leaves the reset template on screen with its template row, since that row is
    // removed only further down.
    if (candidates.isEmpty()) {
        ui::message(QStringLiteral("没有满足条件的人员！"), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }

    Lookups look;
    {
        // If a code occurs twice, the row read last wins.
        db::Recordset units(c, QStringLiteral("Select Code, Description from %1").arg(m_side.unitTable));
        for (; !units.eof(); units.moveNext())
            look.units.insert(units.text(QStringLiteral("Code")), units.text(QStringLiteral("Description")));
        db::Recordset codes(c, QStringLiteral("Select CodeID, Code, Description from sr_CodeItem where "
                                              "CodeID in (%1)")
                                   .arg(m_side.codeSets));
        // Set names are raised to match Lookups::codes, but the codes themselves keep their case
        // and must match exactly.
        for (; !codes.eof(); codes.moveNext())
            look.codeSets[codes.text(QStringLiteral("CodeID")).toUpper()].insert(
                codes.text(QStringLiteral("Code")), codes.text(QStringLiteral("Description")));
        // The merit side reads two dictionary sets into one table, so a field name present in both
        // keeps the entry read last.
        db::Recordset fields(c, QStringLiteral("Select FieldName, FieldType, CodeID from sr_SourceItem where "
                                               "lower(SetID) in (%1)")
                                    .arg(m_side.dictionarySets));
        for (; !fields.eof(); fields.moveNext())
            look.dictionary.insert(
                fields.text(QStringLiteral("FieldName")).toUpper(),
                {fields.text(QStringLiteral("FieldType")), fields.text(QStringLiteral("CodeID"))});
    }

    // Heading: the sheet title, and the key-code text in the first placeholder cell of each row.
    const int current = m_book.currentSheet();
    if (m_side.isMerit)
        m_book.setText(1, 1, current, sheetTitle(honourName));
    else
        m_book.setText(1, 1, current,
                       QStringLiteral("呈报  ") + keyText + QStringLiteral("  职务任职资格评审表决票"));
    // The title side lists the picked subjects under its placeholder; the merit side shows its
    // single honour title.
    const QString keysList = m_side.isMerit ? key : subjects;
    const QString keysSet = m_side.isMerit ? m_side.keyCodeSet : QStringLiteral("AC");
    QString keysText;
    // A single code is handled apart so that its text gets no leading blank. In a longer list each
    // description is preceded by one, so two codes described as X and Y give " X Y". An unknown
    // code contributes an empty text.
    if (keysList.isEmpty())
        keysText = m_side.allKeysText;
    else if (keysList.size() <= 4)
        keysText = look.codes(keysSet).value(keysList);
    else
        for (const QString& code : splitCodes(keysList))
            keysText += QLatin1Char(' ') + look.codes(keysSet).value(code);
    for (int r = 1; r < m_book.rowCount(current); ++r)
        for (int col = 1; col < m_book.columnCount(current); ++col)
            if (m_book.annotation(col, r, current) == m_side.placeholder) {
                // The break leaves only the inner loop, so the search goes on in the next row.
                m_book.setText(col, r, current, keysText);
                break;
            }

    // What each column shows, worked out once; a missing field is reported once per build.
    std::vector<ColumnPlan> plans(std::size_t(lastColumn) + 1);
    // Keeps a field that annotates several columns from raising the same message again.
    QSet<QString> reported;
    for (int col = 1; col <= lastColumn; ++col) {
        const QString a = m_book.annotation(col, templateRow, sheet);
        if (a.isEmpty())
            continue;
        ColumnPlan& plan = plans[std::size_t(col)];
        plan.index = candidates.fieldIndex(a);
        // Units have their own table, so this is decided before the dictionary check. A template
        // that shows B0110 while the query lacks it gives blank cells and no message.
        if (a == QLatin1String("B0110")) {
            plan.kind = ColumnPlan::Kind::Unit;
            continue;
        }
        const auto entry = look.dictionary.constFind(a.toUpper());
        // The field must be known to the dictionary and present in the query. If not, the column
        // stays Blank and the build goes on after the message.
        if (entry == look.dictionary.cend() || plan.index < 0) {
            if (!reported.contains(a)) {
                reported.insert(a);
                ui::message(QStringLiteral("在数据库中不存在指标【") + a + QStringLiteral("】"),
                            QStringLiteral("花名册"), ui::Icon::Critical);
            }
            continue;
        }
        // The counts follow the flag whatever their stored type: a voting sheet leaves them blank.
        if (m_side.countFields.contains(a))
            plan.kind = counts ? ColumnPlan::Kind::Count : ColumnPlan::Kind::Blank;
        else if (entry->type == QLatin1String("VARCHAR") && !entry->codeSet.isEmpty()) {
            // Coded needs both a VARCHAR type and a code set, so it is tested before plain Text.
            plan.kind = ColumnPlan::Kind::Coded;
            // If the set was not among those loaded, this points to the shared empty table, never
            // to null.
            plan.codes = &look.codes(entry->codeSet);
        } else if (entry->type == QLatin1String("VARCHAR"))
            plan.kind = ColumnPlan::Kind::Text;
        else if (entry->type == QLatin1String("DATETIME"))
            plan.kind = ColumnPlan::Kind::Date;
        else if (entry->type == QLatin1String("DATETIME6"))
            plan.kind = ColumnPlan::Kind::Month;
        else
            plan.kind = ColumnPlan::Kind::Other;
    }

    // The template row, in the candidates' format, is copied, then removed; each candidate gets a
    // pasted copy.
    m_book.setCurrentSheet(sheet);
    // Set before the copy, so that each pasted row brings the format along.
    for (int col = 1; col <= lastColumn; ++col)
        m_book.setCellFormat(col, templateRow, sheet, kCandidateFormat);
    // Copy before delete: the pasted rows come from this copy once the template row is gone. New
    // rows then follow directly after the headings.
    m_book.copyRange(1, templateRow, lastColumn, templateRow);
    m_book.deleteRows(templateRow, 1, sheet);

    // Reached only after the early returns, so a build without candidates shows no progress. If
    // the loop throws, end is not called, and the window has to restore its view itself.
    if (m_progress.begin)
        m_progress.begin(candidates.recordCount());
    int done = 0;
    for (candidates.moveFirst(); !candidates.eof(); candidates.moveNext()) {
        // Inserting at the row count appends: with rows 1 to 4 the count is 5, the new row becomes
        // 5 and the count 6. The index must therefore be read again after the insert.
        m_book.insertRows(m_book.rowCount(sheet), 1, sheet);
        const int row = m_book.rowCount(sheet) - 1;
        m_book.paste(1, row, sheet, -1, 0);
        for (int col = 1; col <= lastColumn; ++col) {
            const ColumnPlan& plan = plans[std::size_t(col)];
            // The cell keeps whatever the pasted template row holds there.
            if (plan.kind == ColumnPlan::Kind::Blank)
                continue;
            // A missing unit column has index -1 and must not reach the recordset.
            const QVariant v = plan.index < 0 ? QVariant() : candidates.value(plan.index);
            const QString text = v.isNull() ? QString() : v.toString();
            switch (plan.kind) {
            case ColumnPlan::Kind::Unit: {
                // A code without an entry in the unit table gives an empty text.
                QString unit = plan.index < 0 ? QString() : look.units.value(text);
                if (m_side.unitOnOneLine)
                    unit.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
                m_book.setText(col, row, sheet, unit);
                break;
            }
            case ColumnPlan::Kind::Count: {
                // Zero is shown as blank, in line with holdsValue: " 0 " and Null both leave the
                // cell empty, while "12" is shown.
                const QString count = text.trimmed();
                m_book.setText(col, row, sheet, count == QLatin1String("0") ? QString() : count);
                break;
            }
            case ColumnPlan::Kind::Coded:
                if (text.isEmpty()) {
                    m_book.setText(col, row, sheet, text);
                } else {
                    // A code without a description writes nothing, so the cell keeps the text
                    // pasted from the template row; an empty value clears it.
                    const auto code = plan.codes->constFind(text);
                    if (code != plan.codes->cend())
                        m_book.setText(col, row, sheet, *code);
                }
                break;
            case ColumnPlan::Kind::Date:
                // Keeps the day and drops the time: "2024-05-17T00:00:00" becomes "2024-05-17".
                m_book.setText(col, row, sheet, text.left(10));
                break;
            case ColumnPlan::Kind::Month:
                // Keeps year and month: "2024-05-17" becomes "2024-05".
                m_book.setText(col, row, sheet, text.left(7));
                break;
            case ColumnPlan::Kind::Text:
            case ColumnPlan::Kind::Other:
                m_book.setText(col, row, sheet, text.trimmed());
                break;
            // Skipped before the switch; listed so that the switch names each kind.
            case ColumnPlan::Kind::Blank:
                break;
            }
        }
        if (m_progress.step)
            m_progress.step(++done);
    }
    if (m_progress.end)
        m_progress.end();
    m_book.goToCell(1, 1);
    m_book.showVerticalScroll(1, sheet);
    m_book.showHorizontalScroll(1, sheet);
}

void BallotSheetBuilder::BuildHonourBallotSheet(const QString& honour)
{
    // Works from the same fresh template state as build, but reads the person table directly and
    // uses neither the dictionary nor the column plans, so coded fields appear as their stored
    // codes.
    if (!ResetBallotSheet())
        return;
    db::Connection& c = m_session.MainConnection;
    // Each person once, though several honour-title rows may name the same title.
    db::Recordset candidates(
        c,
        QStringLiteral("Select * from A001A002 where A0100 in (Select A0100 from A013A002 "
                       "where A1301 = ?) order by C0144, A0100"),
        db::Recordset::Lock::ReadOnly, {honour});
    if (candidates.isEmpty()) {
        ui::message(QStringLiteral("没有满足条件的人员！"), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    const int count = candidates.recordCount();
    const QString honourName = codeDescription(QStringLiteral("AQ"), honour);

    const int current = m_book.currentSheet();
    for (int r = 1; r < m_book.rowCount(current); ++r)
        for (int col = 1; col < m_book.columnCount(current); ++col)
            if (m_book.annotation(col, r, current) == QStringLiteral("[荣誉称号评审名称]")) {
                // An unknown honour title empties the heading rather than leaving a title with
                // nothing between its quotation marks.
                m_book.setText(col, r, current, honourName.isEmpty() ? QString() : sheetTitle(honourName));
                break;
            }

    const int sheet = 0;
    const int templateRow = m_book.rowCount(sheet) - 1;
    const int lastColumn = m_book.columnCount(sheet) - 1;
    m_book.setCurrentSheet(sheet);
    // Copied before the format is set, so unlike in build the format is applied to each pasted row
    // below.
    m_book.copyRange(1, templateRow, lastColumn, templateRow);
    m_book.deleteRows(templateRow, 1, sheet);

    // Writes the field named by the pasted cell's own annotation, so it works only after the
    // paste. Positions start at 1; one beyond the last candidate leaves the cell as pasted. Each
    // call moves the recordset, so nothing may rely on its current row.
    const auto fill = [&](int col, int row, int position) {
        const QString a = m_book.annotation(col, row, sheet);
        if (a.isEmpty() || position > count)
            return;
        candidates.setAbsolutePosition(position);
        // An annotation that names no field of the person table clears the cell.
        m_book.setText(col, row, sheet, candidates.hasField(a) ? candidates.text(a) : QString());
    };
    // Rounds up: 100 candidates give (100 + 99) / 100 = 1 page, and 101 give 2.
    const int pages = (count + kHonourPage - 1) / kHonourPage;
    for (int page = 1; page <= pages; ++page) {
        const int first = (page - 1) * kHonourPage;
        // The left half is filled first. With 130 candidates, page 1 has 50 rows showing 1 to 50
        // beside 51 to 100; page 2 starts after 100 and has 30 rows showing 101 to 130, with the
        // right half left as pasted.
        const int rows = std::min(kHonourRows, count - first);
        if (m_progress.begin)
            m_progress.begin(rows);
        for (int i = 1; i <= rows; ++i) {
            m_book.insertRows(m_book.rowCount(sheet), 1, sheet);
            const int row = m_book.rowCount(sheet) - 1;
            m_book.paste(1, row, sheet, -1, 0);
            for (int col = 1; col <= lastColumn; ++col)
                m_book.setCellFormat(col, row, sheet, kCandidateFormat);
            // The column numbers are fixed: 1 and 2 hold the left candidate, 7 and 8 the right
            // one. A template with another layout needs these changed.
            fill(1, row, first + i);
            fill(2, row, first + i);
            fill(7, row, first + kHonourRows + i);
            fill(8, row, first + kHonourRows + i);
            if (m_progress.step)
                m_progress.step(i);
        }
        // Progress starts and ends with each page, so a window sees its bar run once per page.
        if (m_progress.end)
            m_progress.end();
    }
    m_book.goToCell(1, 1);
    m_book.showVerticalScroll(1, sheet);
    m_book.showHorizontalScroll(1, sheet);
}

} // namespace zcps::meeting
