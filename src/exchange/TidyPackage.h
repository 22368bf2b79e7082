#pragma once

#include "db/Connection.h"
#include "exchange/ReceiveProgress.h"

#include <QStringList>

namespace zcps::exchange {

// The tidy pass a received package goes through before anything of it is copied: per person type
// and information set, rows of repeating sets whose content fields are all empty are deleted, the
// rows of single-row sets get the row number 100, the rows of repeating sets are numbered 100, 200,
// 300 ... per person, and duplicated yearly appraisals are reported. It works on the package only,
// one transaction per set.
class TidyPackage
{
public:
    TidyPackage(db::Connection& package, ReceiveProgress progress);

    // Tidies the sets the package's sr_BuiltCollect lists for each type, yielding to the event
    // loop after each set. A failing set is rolled back and its DbError thrown: the receive stops
    // there, and the sets before it stay tidied.
    void run(const QStringList& types);

private:
    void tidySet(const QString& setId, const QString& type);
    void renumber(const QString& table, const QString& order, bool perUnitAndPerson);
    void reportDuplicateAppraisals(const QString& table, const QString& type);

    db::Connection& m_package;
    ReceiveProgress m_progress;
};

} // namespace zcps::exchange
