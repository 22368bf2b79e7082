/*
 * Composes the statements behind the person lists and returns each text with its bound values;
 * nothing is run here. The side's flags and the person type choose between two shapes: merit
 * applicants go through meritSelect, which joins the subjects and sorts by the merit order clause,
 * while other lists read the person table alone and sort by fixed keys. The order of the values
 * must follow the order of the marks in the text.
 */
#include "lists/PersonListQueries.h"

#include "db/LikePattern.h"
#include "db/SqlNames.h"
#include "lists/MeritOrderClause.h"
#include "lists/PersonListSide.h"

#include <QStringList>

namespace zcps::lists {

namespace {

const QString kJudges = QStringLiteral("A003");

// Each key with its Null values lowest, as SQLite sorts them, on both engines.
QString nullsLow(const QStringList& keys)
{
    QStringList parts;
    for (const QString& key : keys)
        parts << QStringLiteral("case when %1 is null then 0 else 1 end").arg(key) << key;
    return parts.join(QStringLiteral(", "));
}

// The text is escaped before the outer "%" signs are added, so only those two act as wildcards.
// Conditions that use it must carry "escape '!'".
QString likeAnywhere(const QString& text)
{
    return QLatin1Char('%') + db::escapeLike(text) + QLatin1Char('%');
}

} // namespace

// The side is kept by reference and must outlive this object, as the static rows of PersonListSide
// do. The connection may be null.
PersonListQueries::PersonListQueries(const PersonListSide& side, const QString& typeId,
                                     const QString& meritOrderClause, db::Connection* connection)
    : m_side(side), m_typeId(typeId), m_orderClause(meritOrderClause), m_connection(connection)
{}

QString PersonListQueries::meritSelect(const QString& where) const
{
    // A left join: an applicant without a subject (one just added) is listed too.
    const QString fromWhere =
        QStringLiteral(
            "%1 a001 left join sr_CodeItem sss on sss.CodeID='ac' and sss.Code=a001.A0164 where %2")
            .arg(personTable(), where);
    // Without a connection the engine is unknown, so the plain order list is used.
    return m_connection
               ? MeritOrderClause::orderedSelect(m_orderClause, *m_connection, personTable(), fromWhere)
               : QStringLiteral("Select a001.* from %1 order by %2")
                     .arg(fromWhere, MeritOrderClause::orderList(m_orderClause));
}

bool PersonListQueries::meritApplicants() const
{
    // Judges on a merit side are not joined with subjects, so they take the same path as the lists
    // of the other side.
    return m_side.meritOrder && m_typeId != kJudges;
}

QString PersonListQueries::personTable() const
{
    return db::checkedName(QStringLiteral("A001") + m_typeId);
}

db::BoundQuery PersonListQueries::unitListing(const QString& unitCode) const
{
    if (meritApplicants()) {
        // With subtreeListing the unit code is matched as a prefix, which brings in units whose
        // codes begin with it; otherwise only the unit itself matches.
        const QString unit = m_side.subtreeListing ? QStringLiteral("a001.B0110 like ? escape '!'")
                                                   : QStringLiteral("a001.B0110=?");
        const QString code = unitCode.trimmed();
        return {meritSelect(unit), {m_side.subtreeListing ? QVariant(db::likePrefix(code)) : QVariant(code)}};
    }
    // These keys leave out B0110, since the condition already holds the listing to one unit.
    const QStringList keys =
        m_typeId == kJudges
            ? QStringList{QStringLiteral("OrderID"), QStringLiteral("A0100")}
            : QStringList{QStringLiteral("C0101"), QStringLiteral("OrderId"), QStringLiteral("A0100")};
    return {QStringLiteral("Select * from %1 where B0110=? order by %2").arg(personTable(), nullsLow(keys)),
            {unitCode}};
}

db::BoundQuery PersonListQueries::personCount(const QString& a0100) const
{
    return {QStringLiteral("Select count(*) from %1 where A0100=?").arg(personTable()), {a0100}};
}

db::BoundQuery PersonListQueries::queryResult(const db::BoundQuery& ids) const
{
    if (meritApplicants()) {
        return {meritSelect(QStringLiteral("a001.A0100 in (%1)").arg(ids.sql)), ids.values};
    }
    // On a merit side only judges get this far. Without judgeResultsByUnit they are sorted by
    // OrderID across all units; with it they sort by unit first, like the title side's judges.
    QStringList keys;
    if (m_side.meritOrder && !m_side.judgeResultsByUnit)
        keys = QStringList{QStringLiteral("OrderID"), QStringLiteral("A0100")};
    else if (m_typeId == kJudges)
        keys = QStringList{QStringLiteral("B0110"), QStringLiteral("OrderID"), QStringLiteral("A0100")};
    else
        keys = QStringList{QStringLiteral("B0110"), QStringLiteral("C0101"), QStringLiteral("OrderId"),
                           QStringLiteral("A0100")};
    // All markers are filled in one arg call, so a "%3" inside the inner query's text would not be
    // taken for the order list's place.
    return {QStringLiteral("Select * from %1 where A0100 in (%2) order by %3")
                .arg(personTable(), ids.sql, nullsLow(keys)),
            ids.values};
}

QString PersonListQueries::cleaned(const QString& text)
{
    // The marks are removed wherever they stand: " '张三%' " becomes "张三". A text of nothing but
    // marks and blanks gives a null string.
    QString result = text.trimmed();
    for (const QString& mark :
         {QStringLiteral("'"), QStringLiteral("‘"), QStringLiteral("’"), QStringLiteral("%")})
        result.remove(mark);
    return result.trimmed().isEmpty() ? QString() : result;
}

bool PersonListQueries::quickSearch(KeyBox key, const QString& unitText, const QString& nameText,
                                    bool combined, db::BoundQuery& persons, db::BoundQuery& ids,
                                    const QString& unitTable) const
{
    // On the merit side a box counts once it holds more than blanks: a text of only quotes and
    // "%" is then a search for every unit or name.
    const auto present = [this](const QString& text) {
        // A box holding only "'%" passes the first test and fails the second. When it passes, its
        // cleaned text is empty and the pattern becomes "%%", which matches any value that is not
        // Null.
        return m_side.silentEmptySearch ? !text.trimmed().isEmpty() : !cleaned(text).isEmpty();
    };
    const QString unit = cleaned(unitText);
    const QString name = cleaned(nameText);
    // Returning here leaves persons and ids as the caller passed them.
    if (!present(key == KeyBox::Unit ? unitText : nameText))
        return false;

    const QString unitCondition =
        QStringLiteral("B0110 in (Select Code from %1 where Description like ? escape '!')")
            .arg(db::checkedName(unitTable));
    const QString nameCondition = QStringLiteral("A0101 like ? escape '!'");
    QStringList conditions;
    // If the other box is empty, the search falls back to the key box alone, even when combined is
    // set.
    QVariantList values;
    // The name comes first when both count, as the unit box's search has always written it.
    const bool both = combined && present(unitText) && present(nameText);
    // Each condition is added together with its value, so marks and values stay in step. The key
    // is one of the two boxes, so at least one condition is always there.
    if (both || key == KeyBox::Name) {
        conditions << nameCondition;
        values << likeAnywhere(name);
    }
    if (both || key == KeyBox::Unit) {
        conditions << unitCondition;
        values << likeAnywhere(unit);
    }
    const QString where = conditions.join(QStringLiteral(" and "));
    // Both statements share the condition and its values; the order list adds no marks of its own.
    ids = {QStringLiteral("Select A0100 from %1 where %2").arg(personTable(), where), values};
    persons = {QStringLiteral("Select * from %1 where %2 order by %3")
                   .arg(personTable(), where,
                        nullsLow({QStringLiteral("B0110"), QStringLiteral("C0101"), QStringLiteral("Orderid"),
                                  QStringLiteral("A0100")})),
               values};
    return true;
}

} // namespace zcps::lists
