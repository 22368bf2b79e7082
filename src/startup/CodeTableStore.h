#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zcps::db {
class Connection;
}

namespace zcps::startup {

// One row of sr_CodeCollect.
struct CodeSetRow
{
    QString CodeID;
    QString Description;
    int Length = 0;
};

// One row of sr_CodeItem, or of a unit table (CodeID "UN", CPtr and Spell unused).
struct CodeItemRow
{
    QString CodeID;
    QString Code;
    QString Description;
    QString PPtr;
    int CPtr = 0;
    QString Spell;
};

// Reads and changes the code tables. Every change runs in one transaction of its own and is
// rolled back when any of its statements fails; the DbError then reaches the caller.
class CodeTableStore
{
public:
    explicit CodeTableStore(db::Connection& connection) : m_connection(connection) {}

    // All code sets, by CodeID.
    [[nodiscard]] QList<CodeSetRow> codeSets();
    // The codes of every set, by CodeID and Code.
    [[nodiscard]] QList<CodeItemRow> codeItems();
    // The codes of one set, by Code.
    [[nodiscard]] QList<CodeItemRow> codeItems(const QString& codeId);
    // The units of a unit table (sr_PS_Department, sr_Py_Department), by Code.
    [[nodiscard]] QList<CodeItemRow> units(const QString& departmentTable);

    // Inserts a code (CPtr, Flag, Layer 0, no spell) and, when its parent is a code, marks the
    // parent with CPtr 1. parent is the set id for a first-level code, else the parent's code.
    void addCode(const QString& codeId, const QString& code, const QString& description,
                 const QString& parent, bool parentIsCode);
    // Changes a code's description and spell.
    void changeCode(const QString& codeId, const QString& code, const QString& description,
                    const QString& spell);
    // Deletes the code and every code of its set that begins with it; returns the codes deleted.
    QStringList deleteCode(const QString& codeId, const QString& code);
    // Deletes a set with all its codes.
    void deleteSet(const QString& codeId);
    // Changes a set's name and length, and the width of every dictionary field coded with it.
    void updateSet(const QString& codeId, int length, const QString& description);

private:
    QList<CodeItemRow> readItems(const QString& sql, const QVariantList& params);

    db::Connection& m_connection;
};

} // namespace zcps::startup
