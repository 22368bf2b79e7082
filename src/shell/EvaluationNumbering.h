#pragma once

#include <functional>
#include <QString>
#include <QVariant>

namespace zcps::db {
class Connection;
}

namespace zcps::shell {

// The evaluation number of one applicant: the region part (at least two digits, "00" when there
// is no region), the unit part (at least twelve digits, "0" when there is no unit) and the counter
// (at least three digits). Digit strings are padded as strings, so long unit codes stay exact;
// any other text is written unchanged.
[[nodiscard]] QString evaluationNumber(const QVariant& region, const QVariant& unit, int counter);

// Renumbers every applicant of one evaluation: title numbers (C0145 of A001A001) or merit numbers
// (C0144 of A001A002). The counter restarts with each region and runs on across its units; a
// region is its numeric value ("1" and "01" are one), as in the number itself.
// All numbers are written in one transaction: a failure leaves every old number in place.
class EvaluationNumbering
{
public:
    enum class Kind
    {
        Title,
        Merit
    };

    EvaluationNumbering(db::Connection& connection, Kind kind);

    // How many applicants the run numbers.
    [[nodiscard]] int count();
    // Numbers every applicant; `written` hears the position (1-based) of each row once it is
    // stored, and may throw to abort the run. Returns how many rows were numbered.
    int run(const std::function<void(int written)>& written = {});

    [[nodiscard]] const QString& table() const { return m_table; }
    [[nodiscard]] const QString& numberColumn() const { return m_numberColumn; }

private:
    db::Connection& m_connection;
    QString m_table;
    QString m_numberColumn;
    QString m_order;
};

} // namespace zcps::shell
