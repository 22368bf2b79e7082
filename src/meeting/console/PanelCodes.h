#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zcps::meeting {

// A panel's code list ("0101:0102") as the meeting's statements use it.
class PanelCodes
{
public:
    // The codes of the list, split at ":" (empty pieces left out).
    [[nodiscard]] static QStringList split(const QString& codeList);
    // The tail of an OR condition on one column: the list's codes joined by joinText, so that
    // column + "='" + result + "'" names them all; a list of at most four characters unchanged.
    [[nodiscard]] static QString orCondition(const QString& codeList, const QString& joinText);
    // "column IN (?, ?, ...)" with one placeholder per code; bind the codes to it. No codes match
    // nothing.
    [[nodiscard]] static QString inCondition(const QString& column, const QStringList& codes);
    // The codes as the values to bind to inCondition's placeholders.
    [[nodiscard]] static QVariantList values(const QStringList& codes);
};

} // namespace zcps::meeting
