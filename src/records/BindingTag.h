#pragma once

#include <QString>

class QObject;

namespace zcps::records {

// A data control's binding: set id, field name and a third part (a code set, "UN" for the unit
// table, a value-type marker, or empty), written "A001:A0111:#DATE#"; a control bound to a whole
// set carries "A004::".
struct BindingTag
{
    QString setId;
    QString fieldName;
    QString third;

    [[nodiscard]] static BindingTag parse(const QString& tag);
    // The tag the control carries; empty parts when it has none.
    [[nodiscard]] static BindingTag of(const QObject* control);
    [[nodiscard]] static QString textOf(const QObject* control);
    static void set(QObject* control, const QString& tag);

    [[nodiscard]] bool isEmpty() const { return setId.isEmpty(); }
    [[nodiscard]] bool isWholeSet() const { return !setId.isEmpty() && fieldName.isEmpty(); }
    [[nodiscard]] QString text() const;
};

// Set ids and field names compare without regard to letter case, as the database does.
[[nodiscard]] inline bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace zcps::records
