#pragma once

#include "listtools/query/ConditionRow.h"

#include <functional>
#include <optional>
#include <QList>
#include <QString>

namespace zcps::db {
class Connection;
class DbError;
} // namespace zcps::db

namespace zcps::listtools {

// A scheme's head row in Cx_Main.
struct SchemeHead
{
    QString MainId; // "0001": unique over all person types
    QString Name;
    QString TypeID;
    QString QuerySql; // the composed text as saved: shown, never run
    QString LogicExpress;
    QString Cr_Date; // ISO date and time of the last save
    QString Cr_User;

    friend bool operator==(const SchemeHead&, const SchemeHead&) = default;
};

// A scheme as it stands in the database: its head (none when there is no such scheme) and rows.
struct SchemeState
{
    std::optional<SchemeHead> head;
    QList<ConditionRow> rows;

    friend bool operator==(const SchemeState&, const SchemeState&) = default;
};

// Reads and writes the saved query schemes (Cx_Main and their rows in Cx_Item). Changes run in one
// transaction each; a failure rolls everything back and reaches the caller as DbError.
class QuerySchemeStore
{
public:
    explicit QuerySchemeStore(db::Connection& connection) : m_connection(connection) {}

    // The schemes of a person type, by MainId.
    [[nodiscard]] QList<SchemeHead> list(const QString& typeId);
    [[nodiscard]] std::optional<SchemeHead> head(const QString& mainId);
    // The scheme's rows in id order, Null read as empty text.
    [[nodiscard]] QList<ConditionRow> rows(const QString& mainId);
    [[nodiscard]] SchemeState state(const QString& mainId);

    // Replaces the scheme's head and rows (Cr_Date is now; row ids 1, 2, ... and MainId are set
    // here; texts never filled are stored as empty text). An empty head.MainId makes a new scheme:
    // its id is allocated inside the transaction, the numeric maximum plus one, and taken again
    // when another client took it first. Returns the id saved under.
    // With `loaded` (the scheme as this editor read it or last saved it) an existing scheme is
    // replaced only while it is still exactly that: when another office saved or deleted it
    // meanwhile nothing is written and the result is empty. On success `loaded` becomes the
    // scheme as saved.
    QString save(SchemeHead head, const QList<ConditionRow>& rows, SchemeState* loaded = nullptr);
    // Deletes the head row and every row of the scheme together.
    void remove(const QString& mainId);

    // Called at each step of a change ("allocated", "deleted head", "written"), so a test can
    // make a step fail or another client act in between.
    void setStepHook(std::function<void(const QString& step)> hook) { m_stepHook = std::move(hook); }

private:
    [[nodiscard]] QString nextMainId();
    void step(const QString& name) const;

    db::Connection& m_connection;
    std::function<void(const QString&)> m_stepHook;
};

} // namespace zcps::listtools
