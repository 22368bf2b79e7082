#pragma once

#include <QString>

namespace zcps::listtools {

// Why a scheme does not compile, as the window shows it: the message box's text, title and icon.
struct QueryFailure
{
    enum class Icon
    {
        Information,
        Exclamation,
        Critical
    };

    QString message;
    QString title;
    Icon icon = Icon::Exclamation;

    friend bool operator==(const QueryFailure&, const QueryFailure&) = default;
};

} // namespace zcps::listtools
