/*
 * Builds the public notice in three steps: read fetches the passed persons, the section groups and
 * the unit names; text lays them out as plain lines; setNotice gives those lines paragraph and
 * font formats. Columns are made with blanks, so person names are measured with a Chinese
 * character as two columns and an ASCII one as one. text relies on the order read gives the
 * persons, and setNotice on the order of the lines text writes: first the attachment mark, then
 * the title.
 */
#include "meeting/notices/NoticeBuilder.h"

#include "db/Recordset.h"
#include "db/SqlNames.h"
#include "meeting/ballots/BallotSheetBuilder.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zcps::meeting {

namespace {

const QString kBreak = QStringLiteral("\r\n");

QString blanks(int count)
{
    return QString(std::max(0, count), QLatin1Char(' '));
}

// The result columns have to be named Code and Description, hence the aliases in the subject
// statement.
std::vector<NoticeGroup> readGroups(db::Connection& connection, const QString& sql)
{
    std::vector<NoticeGroup> rows;
    db::Recordset set(connection, sql);
    for (; !set.eof(); set.moveNext())
        rows.push_back({set.text(QStringLiteral("Code")), set.text(QStringLiteral("Description"))});
    return rows;
}

// Subjects compare exactly, units by prefix: group "01" holds units "01" and "0103". A person can
// fall into two sections when one group's code starts another's, or into none. An empty group code
// matches every unit.
bool inGroup(const NoticePerson& person, const NoticeGroup& group, NoticeGrouping grouping)
{
    switch (grouping) {
    case NoticeGrouping::MeritBySubject:
        return person.subject == group.code;
    case NoticeGrouping::MeritByUnit:
        return person.unit.startsWith(group.code.trimmed(), Qt::CaseInsensitive);
    case NoticeGrouping::TitleByUnit:
        break;
    }
    return person.unit.startsWith(group.code, Qt::CaseInsensitive);
}

} // namespace

// Works on UTF-16 units: "王A" is 2 + 1 = 3.
int NoticeBuilder::gbkWidth(const QString& text)
{
    int width = 0;
    for (const QChar ch : text)
        width += ch.unicode() < 0x80 ? 1 : 2;
    return width;
}

QString NoticeBuilder::nameText(const QString& name)
{
    if (name.size() > 2)
        return name.trimmed();
    // Two blanks between the characters of a short name make it as wide as three characters: "李明"
    // becomes "李  明", 2 + 2 + 2 = 6 columns.
    const QString t = name.trimmed();
    return t.left(1) + QStringLiteral("  ") + t.mid(1, 1);
}

std::optional<NoticeLists> NoticeBuilder::read(db::Connection& connection, NoticeGrouping grouping,
                                               const QString& codes)
{
    const bool title = grouping == NoticeGrouping::TitleByUnit;
    const QString units = title ? QStringLiteral("sr_PS_Department") : QStringLiteral("sr_Py_Department");
    NoticeLists lists;

    const QStringList picked = BallotSheetBuilder::splitCodes(codes);
    // Without picked codes no person is read, but groups and units still are, so an empty pick
    // does not by itself give nullopt.
    if (!picked.isEmpty()) {
        const QVariantList params(picked.begin(), picked.end());
        // Ordering by unit first keeps the persons of a unit together, which text needs to write
        // each unit name once per section. In the merit join a person passed for two of the picked
        // honour titles comes twice.
        const QString sql =
            title ? QStringLiteral(
                        "Select B0110, A0101, A0164 from A001A001 where C0143 in (%1) and C0149 = '01' "
                        "order by B0110, A0100")
                  : QStringLiteral("Select a001.B0110, a001.A0101, a001.A0164 from A001A002 a001 inner join "
                                   "A013A002 a013 on a001.A0100 = a013.A0100 where a013.A1301 in (%1) and "
                                   "a013.A1302 = '01' order by a001.B0110, a001.A0100");
        db::Recordset set(connection, sql.arg(db::boundMarks(picked.size())), db::Recordset::Lock::ReadOnly,
                          params);
        for (; !set.eof(); set.moveNext())
            lists.persons.push_back({set.text(QStringLiteral("B0110")), set.text(QStringLiteral("A0101")),
                                     set.text(QStringLiteral("A0164"))});
    }

    // Group units: below every top unit, and on the title side also those under "0".
    switch (grouping) {
    case NoticeGrouping::MeritBySubject:
        // Spell is selected although readGroups ignores it: PostgreSQL lets a DISTINCT query sort
        // only by selected columns. Subjects come from all candidates, not only the passed, so a
        // section may read "（0人）".
        lists.groups = readGroups(
            connection,
            QStringLiteral("select distinct a001.A0164 as Code, sss.Description as Description, "
                           "sss.Spell from A001A002 a001 inner join sr_CodeItem sss on sss.CodeID = "
                           "'AC' and sss.Code = a001.A0164 order by sss.Spell desc, a001.A0164 desc"));
        break;
    case NoticeGrouping::MeritByUnit:
        lists.groups =
            readGroups(connection, QStringLiteral("select Code, Description from sr_Py_Department "
                                                  "where PPtr in (select Code from sr_Py_Department "
                                                  "where PPtr = 'UN') order by Code"));
        break;
    case NoticeGrouping::TitleByUnit:
        lists.groups =
            readGroups(connection, QStringLiteral("select Code, Description from sr_PS_Department "
                                                  "where PPtr = '0' or PPtr in (select Code from "
                                                  "sr_PS_Department where PPtr = 'UN') order by Code"));
        break;
    }
    if (lists.groups.empty())
        return std::nullopt;
    lists.units =
        readGroups(connection, QStringLiteral("select Code, Description from %1 order by Code").arg(units));
    if (lists.units.empty())
        return std::nullopt;
    return lists;
}

QString NoticeBuilder::text(const NoticeLists& lists, NoticeGrouping grouping, int year,
                            const std::function<void(int)>& step)
{
    if (lists.persons.empty())
        return {};
    QHash<QString, QString> unitNames;
    for (const NoticeGroup& unit : lists.units)
        unitNames.insert(unit.code, unit.description);

    QString out = QStringLiteral("附：") + kBreak + QString::number(year) +
                  QStringLiteral("年Velmora市教师职务高评会评审结果");
    int done = 0;
    for (const NoticeGroup& group : lists.groups) {
        std::vector<const NoticePerson*> section;
        for (const NoticePerson& person : lists.persons)
            if (inGroup(person, group, grouping))
                section.push_back(&person);
        out += kBreak + kBreak + group.description + QStringLiteral("（") + QString::number(section.size()) +
               QStringLiteral("人）");

        std::optional<QString> unit; // the first person of each section opens a unit line
        int column = 1;
        for (const NoticePerson* person : section) {
            if (!unit || person->unit != *unit) {
                // A unit without a row shows its bare code, so its persons are still placed.
                QString name = unitNames.value(person->unit, person->unit);
                // A "\r\n" inside a name would make setNotice start a new paragraph.
                if (grouping != NoticeGrouping::TitleByUnit)
                    name.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
                if (grouping == NoticeGrouping::MeritByUnit)
                    name = name.trimmed();
                // Unit names are taken as two columns per character: a name of 5 gets kNameColumn
                // - 10 blanks, and one too long for the column gets none.
                out += kBreak + name + blanks(kNameColumn - 2 * int(name.size()));
                unit = person->unit;
                column = 1;
            }
            // column is the place of the next name, from 1; past kNamesPerLine a new line starts,
            // indented by the width of the unit column so names stay aligned.
            if (column > kNamesPerLine) {
                out += kBreak + blanks(kNameColumn);
                column = 1;
            }
            const QString name = nameText(person->name);
            // The last place on a line gets no blanks; before it "李  明" is followed by kNameWidth
            // - 6.
            out += column < kNamesPerLine ? name + blanks(kNameWidth - gbkWidth(name)) : name;
            ++column;
        }
        if (step)
            step(++done);
    }
    return out;
}

void NoticeBuilder::setNotice(QTextDocument& document, const QString& text)
{
    document.clear();
    if (text.isEmpty())
        return;
    QTextCursor cursor(&document);
    const QStringList lines = text.split(kBreak);
    for (int i = 0; i < lines.size(); ++i) {
        // "附：", the title line, and the rest.
        const int part = std::min(i, 2);
        static const char16_t* const fonts[] = {u"仿宋", u"宋体", u"仿宋_GB2312"};
        QTextBlockFormat block;
        block.setAlignment(part == 1 ? Qt::AlignHCenter : Qt::AlignLeft);
        QTextCharFormat chars;
        chars.setFontFamilies({QString::fromUtf16(fonts[part])});
        chars.setFontPointSize(part == 1 ? 22 : 15);
        // A cleared document still has one empty block. The first line formats and fills it;
        // inserting a block here would leave a blank paragraph on top.
        if (i == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(chars);
        } else {
            cursor.insertBlock(block, chars);
        }
        cursor.insertText(lines.at(i), chars);
    }
}

} // namespace zcps::meeting
