#pragma once

#include "app/Session.h"
#include "zip/BrellinZip.h"

#include <QString>

namespace zcps::exchange {

// The send command "信息上报" of the two applicant record editors: writes the applicant's personal
// database as a personal package to a ".JYK" file the applicant chooses, asking and reporting
// through the ui service.
class PersonalPackageSender
{
public:
    // personType "A001" for the title editor, "A002" for the merit editor; dwNo is the editor's unit code.
    PersonalPackageSender(Session& session, const QString& personType, const QString& dwNo);

    // Optional: receives the percentage done while the package is compressed.
    void setProgress(zip::BrellinZip::PercentCallback progress) { m_progress = std::move(progress); }

    // Returns true when a package was written. Cancelling the file dialog ends silently; a database
    // error is shown with its number and text under "错误提示". The package is a snapshot of the
    // database MainConnection has open, taken without closing it, and the chosen file is replaced
    // only once the new package is complete.
    bool SendPersonalPackage();

    // The differences between the title and the merit editor.
    struct Side
    {
        QString personType;
        QString proposedName;
        QString kind;
        QString unitTable;
        QString personTable;
        QString successTitle;
    };
    [[nodiscard]] const Side& side() const { return m_side; }

private:
    [[nodiscard]] bool writePackage(const QString& member, const QString& target, const QString& header);

    Session& m_session;
    Side m_side;
    QString m_dwNo;
    zip::BrellinZip::PercentCallback m_progress;
};

} // namespace zcps::exchange
