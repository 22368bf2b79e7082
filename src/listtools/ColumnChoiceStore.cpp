/*
 * Reads and writes the visibility and order of the fields of set "A001" in sr_BuiltItem. load
 * returns them in stored order, and save numbers the vector it is given from 1, so the vector's
 * order is what gets stored. offeredToListTools is the shared filter on flag strings.
 */
#include "listtools/ColumnChoiceStore.h"

#include "db/Connection.h"
#include "db/Transaction.h"

#include <QSqlQuery>

namespace zcps::listtools {

bool ColumnChoiceStore::offeredToListTools(const QString& flags)
{
    // The list tools' flag is the first character; tested here so both engines agree.
    return flags.startsWith(QLatin1Char('1'));
}

std::vector<ColumnChoice> ColumnChoiceStore::load(db::Connection& connection, const QString& typeId)
{
    std::vector<ColumnChoice> choices;
    QSqlQuery q = connection.query(
        QStringLiteral("select b.FieldName, s.Description, b.ShowSign, b.ModelUseId from sr_BuiltItem b "
                       "inner join sr_SourceItem s on s.SetID=b.SetID and s.FieldName=b.FieldName "
                       "where b.SetID='A001' and b.TypeID=? order by b.OrderSame, b.FieldName"),
        {typeId});
    while (q.next()) {
        if (!offeredToListTools(q.value(3).toString()))
            continue;
        ColumnChoice choice;
        choice.FieldName = q.value(0).toString();
        choice.Description = q.value(1).isNull() ? choice.FieldName : q.value(1).toString();
        bool number = false;
        // Only the number 1 shows the field: "1 " counts after trimming, "2" does not.
        const int sign = q.value(2).toString().trimmed().toInt(&number);
        choice.shown = number && sign == 1;
        choices.push_back(choice);
    }
    return choices;
}

void ColumnChoiceStore::save(db::Connection& connection, const QString& typeId,
                             const std::vector<ColumnChoice>& choices)
{
    db::Transaction transaction(connection);
    int position = 0;
    for (const ColumnChoice& choice : choices) {
        // Fields missing from choices are not touched and keep their old ShowSign and OrderSame.
        connection.execute(QStringLiteral("update sr_BuiltItem set ShowSign=?, OrderSame=? "
                                          "where SetID='A001' and TypeID=? and FieldName=?"),
                           {choice.shown ? QStringLiteral("1") : QStringLiteral("0"),
                            orderSameText(++position), typeId, choice.FieldName});
    }
    transaction.commit();
}

QString ColumnChoiceStore::orderSameText(int position)
{
    // The padding makes text order equal number order: 2 becomes two spaces and "2", 10 one space
    // and "10", and a space sorts before a digit. Unpadded, "10" would come before "2".
    return QString::number(position).rightJustified(3, QLatin1Char(' '));
}

} // namespace zcps::listtools
