#pragma once

#include <QString>

namespace zcps::db {

// The escape character of every LIKE pattern we bind: write " LIKE ? ESCAPE '!'".
inline constexpr char16_t kLikeEscape = u'!';

// The text with %, _ and the escape character taken literally inside a LIKE pattern. Header-only,
// so libraries without a database (the query language) share it.
[[nodiscard]] inline QString escapeLike(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QChar(kLikeEscape))
            escaped += QChar(kLikeEscape);
        escaped += c;
    }
    return escaped;
}

} // namespace zcps::db
