#pragma once

#include <QHash>
#include <QString>

class QLabel;
class QProgressBar;

namespace zcps {
class Session;
}
namespace zcps::db {
class Connection;
}

namespace zcps::exchange {

// Takes a web-side data file into the main database for one person type: clears the information
// sets of the units the relation table maps to, takes `C0127` over for persons both sides hold,
// and copies the sets' rows of the file's own persons under the mapped units. All three steps run
// in one transaction on the main connection, so a failure anywhere leaves the main database as it
// was. Before anything is cleared it checks that every person the file holds for a mapped unit
// can be copied, and that no mapped unit would be emptied without receiving anybody. One object
// serves one receive.
class Cls_ReceiveBS
{
public:
    explicit Cls_ReceiveBS(Session& session);

    QProgressBar* UProBar = nullptr;
    QLabel* UPercentLabel = nullptr;   // "value / maximum" of the running step
    QLabel* UTableNameLabel = nullptr; // the running step

    // True when the receive ran to its end, or when there is no relation (nothing changes).
    // A failure is shown (title "提示") and gives false.
    bool ReceiveData(db::Connection& Cn, const QString& TypeID);

    // What the last receive did.
    [[nodiscard]] int updatedPersons() const { return m_updatedPersons; }
    [[nodiscard]] int copiedRows() const { return m_copiedRows; }

private:
    void receive(db::Connection& source, const QString& typeId);
    void checkEveryPersonArrives(db::Connection& source, const QString& typeId, const QStringList& tables);
    void clearMappedUnits(const QStringList& tables);
    void takeOverPersons(db::Connection& source);
    void copySet(db::Connection& source, const QString& table, const QString& description);
    void setStep(const QString& text);
    void setProgress(int value, int maximum);

    Session& m_session;
    QHash<QString, QString> m_unitMap; // codeKey(source code) -> trimmed destination code
    QStringList m_sourceKeys;
    QStringList m_destinationKeys;
    int m_updatedPersons = 0;
    int m_copiedRows = 0;
};

} // namespace zcps::exchange
