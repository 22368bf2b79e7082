#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::records {

// Every code of every code set, read once when an editor loads and looked up in memory for each
// code field and combo box. Code sets and codes match without regard to letter case.
class CodeTableSnapshot
{
public:
    using Code = QPair<QString, QString>; // code, description

    void load(db::Connection& connection);
    void clear();
    [[nodiscard]] bool isEmpty() const { return m_bySet.isEmpty(); }

    // Empty when the code set does not hold the code.
    [[nodiscard]] QString description(const QString& codeSet, const QString& code) const;
    // The codes of a set in table order.
    [[nodiscard]] QList<Code> codes(const QString& codeSet) const;

private:
    QHash<QString, QList<Code>> m_bySet;
    QHash<QString, QString> m_descriptions;
};

} // namespace zcps::records
