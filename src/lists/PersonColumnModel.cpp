/*
 * Builds the column lists of the person grids from the field dictionary. The joined rows are
 * filtered while they are read, sorted by position, and then stripped of repeated names, which
 * gives ListColumns and the code sets to load. QueryColumns is made from that finished list with
 * the unit column put in front.
 */
#include "lists/PersonColumnModel.h"

#include "db/Connection.h"

#include <algorithm>
#include <climits>
#include <QSet>
#include <QSqlQuery>

namespace zcps::lists {

namespace {

// Column kinds: 1 locks a column, 2 an ordinary dictionary column, 3 hides one.
constexpr int kLocked = 1;
constexpr int kOrdinary = 2;

struct DictionaryRow
{
    ClsViewColumn column;
    int order = INT_MAX;
};

int orderNumber(const QVariant& orderSame)
{
    bool ok = false;
    const int number = orderSame.toString().trimmed().toInt(&ok);
    return ok ? number : INT_MAX; // a position that is no number goes last
}

} // namespace

// Built by hand, so the query grid has its unit column even when the dictionary offers no B0110.
// The code set "UN" sends its cells to the unit lookup of PersonCellTexts, and the kind makes
// SetupPersonGrid lock it.
ClsViewColumn PersonColumnModel::unitColumn()
{
    ClsViewColumn unit;
    unit.FieldName = QStringLiteral("B0110");
    unit.Description = QStringLiteral("单位");
    unit.FieldType = QStringLiteral("VARCHAR");
    unit.Fieldlen = 20;
    unit.CodeID = QStringLiteral("UN");
    unit.SetTable = QStringLiteral("A001");
    unit.Bz = kLocked;
    return unit;
}

std::optional<PersonColumnModel>
PersonColumnModel::BuildColumnModel(db::Connection& connection, const QString& setId, const QString& typeId)
{
    std::vector<DictionaryRow> rows;
    {
        QSqlQuery q = connection.query(
            QStringLiteral(
                "select b.FieldName, s.Description, s.FieldType, s.FieldLen, s.FieldDec, s.CodeID, "
                "b.CodeID, b.OrderSame, b.ShowSign, b.ModelUseId from sr_BuiltItem b "
                "inner join sr_SourceItem s on s.SetID=b.SetID and s.FieldName=b.FieldName "
                "where b.SetID=? and b.TypeID=?"),
            {setId, typeId});
        while (q.next()) {
            // ModelUseId is tested by its first character, untrimmed: "10" passes, "01" does not.
            // ShowSign must be exactly "1" once trimmed.
            if (!q.value(9).toString().startsWith(QLatin1Char('1')) ||
                q.value(8).toString().trimmed() != QStringLiteral("1"))
                continue;
            DictionaryRow row;
            row.column.FieldName = q.value(0).toString().trimmed();
            row.column.Description = q.value(1).toString();
            // PersonCellTexts and PersonGrid compare the type with upper-case names, so it is
            // brought to that form here.
            row.column.FieldType = q.value(2).toString().trimmed().toUpper();
            row.column.Fieldlen = q.value(3).toInt();
            row.column.intFielddec = q.value(4).toInt();
            // The source item's code set wins; the built item's is used only when the first is
            // blank.
            QString codeId = q.value(5).toString().trimmed();
            if (codeId.isEmpty())
                codeId = q.value(6).toString().trimmed();
            row.column.CodeID = codeId;
            row.column.SetTable = setId;
            row.column.Bz = kOrdinary;
            row.order = orderNumber(q.value(7));
            rows.push_back(row);
        }
    }
    // Positions compare as numbers, so 9 comes before 10, and fields without a usable number end
    // up last, ordered by name.
    std::stable_sort(rows.begin(), rows.end(), [](const DictionaryRow& a, const DictionaryRow& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return a.column.FieldName.compare(b.column.FieldName, Qt::CaseInsensitive) < 0;
    });

    PersonColumnModel model;
    QSet<QString> names;
    QSet<QString> sets;
    for (const DictionaryRow& row : rows) {
        // Names are compared without case. The rows are sorted by now, so of two equal names the
        // one placed earlier stays.
        const QString key = row.column.FieldName.toUpper();
        if (key.isEmpty() || names.contains(key))
            continue;
        names.insert(key);
        model.ListColumns.append(row.column);
        const QString codeSet = row.column.CodeID.toUpper();
        // "UN" is left out because unit descriptions come from the unit table through loadUnits.
        if (!codeSet.isEmpty() && codeSet != QStringLiteral("UN") && !sets.contains(codeSet)) {
            sets.insert(codeSet);
            model.codeSets.append(row.column.CodeID);
        }
    }
    if (model.ListColumns.isEmpty())
        return std::nullopt;

    model.QueryColumns.append(unitColumn());
    for (const ClsViewColumn& column : model.ListColumns) {
        // The unit heads the query grid already.
        if (column.FieldName.compare(QStringLiteral("B0110"), Qt::CaseInsensitive) != 0)
            model.QueryColumns.append(column);
    }
    return model;
}

} // namespace zcps::lists
