#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace zcps::exchange {

// The package header carried in a data package's zip comment:
// marker ":" kind ":" unit name ":" count(s) ":" person type(s).
struct PackageHeader
{
    static constexpr auto kMarker = "BrellinJQ";

    QString kind;       // "职称参评个人信息", "评优、评委汇总上报数据" ...
    QString unitName;   // the sending unit's description
    QString count;      // decimal text; with two types two numbers joined by ","
    QString personType; // "A001", or two types joined by ","

    // The header without the marker, as the writers build it.
    [[nodiscard]] QString text() const;
    // The full zip comment: marker, ":", text().
    [[nodiscard]] QString comment() const;

    // A kind that mentions "汇总" comes with its unit tree; every other kind is a personal package.
    [[nodiscard]] bool isSummary() const;
    [[nodiscard]] bool isTwoPersType() const;
    // The kind and the types are a pair this system writes (a personal package of "A001" or "A002",
    // a summary package of "A002" or "A002,A003") with one whole-number count per type.
    [[nodiscard]] bool isReceivable() const;
    // count and personType split at ",", taken pairwise.
    [[nodiscard]] QStringList counts() const;
    [[nodiscard]] QStringList personTypes() const;

    // Reads a zip comment. The marker is compared without regard to letter case. Field 1 is the
    // kind, the last two fields are the counts and the types, and the unit name is everything
    // between, so a ":" in the unit name does not shift the counts. nullopt when the marker
    // differs or there are fewer than five fields.
    [[nodiscard]] static std::optional<PackageHeader> parse(const QString& comment,
                                                            const QString& marker = QLatin1String(kMarker));
};

} // namespace zcps::exchange
