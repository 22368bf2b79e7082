#pragma once

#include <QString>

namespace zcps::sheets {

// What the summary export of the title editor ("A001") and of the merit editor ("A002") differ in.
struct SummarySide
{
    QString personType;   // "A001" / "A002": the suffix of every set table read
    QString unitTable;    // where the unit code's name comes from
    QString templateFile; // the summary template in the program folder: one name for both sides
    QString variantFile;  // this side's own form, used in place of templateFile where installed
    QString heading;      // the form's heading in that template

    [[nodiscard]] bool isTitle() const { return personType == QLatin1String("A001"); }
    // The table of a set for this side: "A004" -> "A004A001".
    [[nodiscard]] QString setTable(const QString& setId) const { return setId + personType; }
    // The template the export fills: this side's own form when the program folder holds it (an
    // applicant may log in on either side), else the one template of the installation.
    [[nodiscard]] QString templatePath() const;

    // Throws std::invalid_argument for any other person type.
    [[nodiscard]] static const SummarySide& of(const QString& personType);
    [[nodiscard]] static const SummarySide& title();
    [[nodiscard]] static const SummarySide& merit();
};

} // namespace zcps::sheets
