#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace zcps::db {
class Connection;
}

namespace zcps::judging {

// The papers and open lessons the merit grid shows beside each candidate: the first two records
// of each person (by id, then as entered), each as its four fields joined by blanks, the two
// joined by a line break. Read for all candidates of the panel's honour titles at once.
struct MeritWorks
{
    QHash<QString, QString> papers;  // by person id, from A007A002
    QHash<QString, QString> lessons; // by person id, from A006A002

    [[nodiscard]] static MeritWorks load(db::Connection& connection, const QStringList& honourCodes);
};

} // namespace zcps::judging
