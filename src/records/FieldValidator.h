#pragma once

#include "records/BindingTag.h"

#include <optional>
#include <QList>
#include <QString>
#include <QVariant>

namespace zcps::records {

// The typed checks of the editors' field boxes, by the tag's third part and, for the identity card
// and the teacher certificate, by the field.
class FieldValidator
{
public:
    struct Failure
    {
        QString text;
        QString title;
    };

    // certificateLengths: the lengths a teacher certificate number may have (title 17; merit 15 or 17).
    FieldValidator(QList<int> certificateLengths, bool stripLineBreaks);

    // The judge editor's boxes: "#DATE6#" takes a full date as well, and "#INT#" has no range limit.
    void setJudgeRules(bool judge) { m_judgeRules = judge; }

    // The text as the box keeps it: without outer blanks (and, where asked, without CR and LF).
    [[nodiscard]] QString clean(const QString& text) const;
    // nullopt when the cleaned text passes; an empty text passes every check.
    [[nodiscard]] std::optional<Failure> check(const BindingTag& tag, const QString& cleanedText) const;
    // What a passed text stores: Null when empty; a date as ISO text (a year and month, or a full date
    // in a "#DATE6#" box, as its month's first day); a number as a number; any other text as it stands.
    [[nodiscard]] static QVariant storedValue(const BindingTag& tag, const QString& cleanedText);
    // What a box shows for a stored value, by its tag's value-type marker.
    [[nodiscard]] static QString shownText(const BindingTag& tag, const QVariant& stored);

private:
    [[nodiscard]] std::optional<Failure> checkType(const QString& third, const QString& text) const;
    [[nodiscard]] std::optional<Failure> checkIdentity(const QString& fieldName, const QString& text) const;

    QList<int> m_certificateLengths;
    bool m_stripLineBreaks = false;
    bool m_judgeRules = false;
};

} // namespace zcps::records
