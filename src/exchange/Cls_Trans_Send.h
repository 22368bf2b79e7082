#pragma once

#include "app/Session.h"
#include "exchange/ExchangeDatabase.h"
#include "exchange/ReceiveProgress.h"

#include <functional>
#include <memory>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

class QLabel;
class QProgressBar;

namespace zcps::exchange {

// The summary package writer: the persons of one or two person types and the units of a unit
// subtree, copied into a copy of the template database and zipped with the package header into a
// ".JYK" file. The caller sets the members, then runs SendPackage (or CreateDBModle, SendPersInfo,
// SendDepartmentInfo and ZipData in this order, stopping at the first that returns false); each
// step reports its own failure. The package database lives in a temporary folder of this job,
// never in the program folder, and goes with the instance.
class Cls_Trans_Send
{
public:
    // programFolder: where the template "SendData/Data.mdb" is found.
    explicit Cls_Trans_Send(Session& session, QString programFolder = zcps::programFolder());
    ~Cls_Trans_Send();
    Cls_Trans_Send(const Cls_Trans_Send&) = delete;
    Cls_Trans_Send& operator=(const Cls_Trans_Send&) = delete;

    QPointer<QProgressBar> UPbar; // the caller's progress bar (may be absent)
    QPointer<QLabel> ULbl;        // the caller's status label (may be absent)
    QString UPersTypeDes;         // package kind; also the title of the success message
    QString uPersType;            // type list: "A002,A003" or "A002"
    QString UDwName;              // the sending unit's name
    QString UPersCont;            // the count, or two counts joined by ","

    // Makes the package database from the template; "模版库不存在……" when there is none.
    [[nodiscard]] bool CreateDBModle();
    // Copies every set of the types of typeList (two types when isTwoPersType) for the persons
    // whose unit code begins with unitCode.
    [[nodiscard]] bool SendPersInfo(const QString& typeList, const QString& unitCode, bool isTwoPersType);
    // Copies the unit and every unit below it, then closes the package database.
    [[nodiscard]] bool SendDepartmentInfo(const QString& typeList, const QString& unitCode);
    // Zips the package database with the header into sPath, replacing an existing file only once
    // the new package is complete.
    [[nodiscard]] bool ZipData(const QString& sPath);
    // Sets uPersType and UPersCont for typeList ("A002,A003" or "A002") and unitCode, then runs the
    // four steps into target, betweenSteps (may be empty) between each two; false at the first
    // that fails.
    [[nodiscard]] bool SendPackage(const QString& typeList, const QString& unitCode, const QString& target,
                                   const std::function<void()>& betweenSteps = {});

    // What the send dialog counts on the main database: all units of the unit table, and the
    // persons of one type whose unit code begins with unitCode.
    [[nodiscard]] static qint64 countUnits(db::Connection& main);
    [[nodiscard]] static qint64 countPersons(db::Connection& main, const QString& type,
                                             const QString& unitCode);

    // The package database while the job runs.
    [[nodiscard]] QString packageFile() const;

private:
    [[nodiscard]] ReceiveProgress progress() const;
    void copyPersonSets(const QString& type, const QString& labelHead, const QString& pattern);

    Session& m_session;
    QString m_programFolder;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ExchangeDatabase> m_package;
};

} // namespace zcps::exchange
