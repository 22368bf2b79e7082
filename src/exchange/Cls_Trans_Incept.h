#pragma once

#include "app/Session.h"
#include "db/DbError.h"
#include "exchange/ExchangeDatabase.h"
#include "exchange/ReceiveProgress.h"

#include <memory>
#include <optional>
#include <QHash>
#include <QString>
#include <QStringList>

class QLabel;
class QProgressBar;

namespace zcps::exchange {

// The package reader: tidies an extracted package and merges its persons, and for a summary
// package its unit tree, into the main database under the unit the user chose. The merge is one
// transaction on the main connection: it lands whole or not at all.
class Cls_Trans_Incept
{
public:
    // packageFile: the extracted "~Temp.mdb".
    Cls_Trans_Incept(Session& session, QString packageFile);
    ~Cls_Trans_Incept();

    // Where progress goes, set before any other call.
    QLabel* ULbl = nullptr;
    QProgressBar* UPbar = nullptr;
    // Shows a warning that does not stop the receive (duplicated appraisals, fixed dates).
    std::function<void(const QString&)> warn;

    // The package's type list: "A001", "A002" or "A002,A003".
    void setTypeID(const QString& typeId) { m_typeId = typeId; }
    [[nodiscard]] const QString& typeID() const { return m_typeId; }
    // The local unit everything is received under; an empty code is refused and the old one kept.
    bool setDwNo(const QString& unitCode);
    [[nodiscard]] const QString& dwNo() const { return m_dwNo; }

    // Opens the package. False without an error when the file is missing; false with
    // conDbError() set when it cannot be opened.
    bool ConDB();
    [[nodiscard]] const std::optional<db::DbError>& conDbError() const { return m_conDbError; }

    // A summary package: its unit tree replaces the units below the chosen unit, the persons of
    // the package's types in the chosen unit's subtree are deleted, and the package's persons are
    // added. False, with nothing changed, when the package holds no unit. Errors throw DbError and
    // leave the main database as it was.
    bool ReceiveCollectData(bool isTwoPersType);
    // A personal package (no unit map): its persons are added under the chosen unit with new ids.
    bool ReceivePersData(bool isTwoPersType, const QHash<QString, QString>* dwDic = nullptr);

    // The unit table a type list's units are chosen from and received into.
    [[nodiscard]] static QString unitTableFor(const QString& typeList);

private:
    struct PersonCopy;
    void requirePackage() const;
    [[nodiscard]] ReceiveProgress progress() const;
    void tidy();
    [[nodiscard]] QHash<QString, QString> receiveUnits(const QString& unitTable);
    void copyPersons(bool isTwoPersType, const QHash<QString, QString>* dwDic);
    void showWarnings();

    Session& m_session;
    QString m_packageFile;
    std::unique_ptr<ExchangeDatabase> m_package;
    std::optional<db::DbError> m_conDbError;
    QString m_typeId;
    QString m_dwNo;
    QStringList m_warnings; // shown once the merge has landed
};

} // namespace zcps::exchange
