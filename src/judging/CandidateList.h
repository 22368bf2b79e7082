#pragma once

#include <functional>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zcps {
class Session;
}

namespace zcps::judging {

// The candidates of the current panel as a judging form keeps them: loaded by one statement when
// the form opens, then held in memory, where the grid writes each row's vote position into `flag`
// and the views pick rows by predicates. Columns carry the names the grid reads (matched without
// regard to case); dates are shown as their field type's text.
class CandidateList
{
public:
    using Predicate = std::function<bool(const CandidateList&, qsizetype row)>;

    // A panel's code list split at every ":" ("0101:0102"), empty parts left out.
    [[nodiscard]] static QStringList splitCodes(const QString& codeList);

    // Title: the persons of A001A001 applying for one of the panel's qualifications (Ps_ZG) whose
    // subject is a code of set "AC"; by the subject's Spell (descending), then the evaluation number.
    [[nodiscard]] static CandidateList loadTitle(Session& session, int senateId, const QString& codeList);
    // Merit: the persons of A001A002 holding one of the panel's honour titles (Ps_CH), once each
    // (c0150 lists their matching titles), in the order of the session's MeritOrderClause.
    [[nodiscard]] static CandidateList loadMerit(Session& session, int senateId, const QString& codeList);

    [[nodiscard]] const QStringList& columns() const { return m_columns; }
    [[nodiscard]] qsizetype size() const { return m_rows.size(); }
    [[nodiscard]] bool isEmpty() const { return m_rows.isEmpty(); }
    // Null for a column the list does not have.
    [[nodiscard]] QVariant value(qsizetype row, const QString& column) const;
    [[nodiscard]] QString a0100(qsizetype row) const
    {
        return value(row, QStringLiteral("a0100")).toString();
    }
    // The judge's stored Result "1"-"3"; empty when there is none.
    [[nodiscard]] QString result(qsizetype row) const
    {
        return value(row, QStringLiteral("result")).toString();
    }

    [[nodiscard]] int flag(qsizetype row) const { return m_rows.at(row).flag; }
    void setFlag(qsizetype row, int position) { m_rows[row].flag = position; }

    // The rows the predicate holds for, in list order.
    [[nodiscard]] QList<qsizetype> rows(const Predicate& predicate) const;
    [[nodiscard]] static Predicate flagIs(int position);

private:
    struct Row
    {
        QVariantList values;
        int flag = 0;
    };
    static CandidateList load(Session& session, const QString& sql, const QVariantList& values);

    QStringList m_columns;
    QHash<QString, qsizetype> m_index; // lower-case column name -> position
    QList<Row> m_rows;
};

} // namespace zcps::judging
