#pragma once

#include <optional>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zcps::judging {

// A vote is held as its position in the grid's list (0 agree, 1 disagree, 2 abstain) and stored in
// ballots and vote files as the position plus one.
namespace vote {
inline constexpr int kAgree = 0;
inline constexpr int kDisagree = 1;
inline constexpr int kAbstain = 2;

// "同意", "不同意", "弃权": the vote cell's list, in position order.
[[nodiscard]] const QStringList& texts();
// "1", "2" or "3"; an empty text for a position outside 0-2.
[[nodiscard]] QString resultOf(int position);
// The position of a stored Result "1"-"3" (blanks around it allowed); nullopt for anything else.
[[nodiscard]] std::optional<int> positionOf(const QString& result);
} // namespace vote

// One candidate's vote, as the dictionary walks them.
struct Vote
{
    QString a0100;
    int position = vote::kAgree;
    friend bool operator==(const Vote&, const Vote&) = default;
};

// The judge's votes by person id, kept in the order they were first added; keys compare exactly,
// letter case included.
class VoteDictionary
{
public:
    // Adds the vote unless the person already has one; true when it was added.
    bool addIfMissing(const QString& a0100, int position);
    // Changes an existing vote only; false when the person has none.
    bool replace(const QString& a0100, int position);
    // Adds or changes (a restore from a vote file).
    void set(const QString& a0100, int position);
    void clear();

    [[nodiscard]] bool contains(const QString& a0100) const { return m_index.contains(a0100); }
    [[nodiscard]] std::optional<int> position(const QString& a0100) const;
    [[nodiscard]] qsizetype size() const { return m_votes.size(); }
    [[nodiscard]] bool isEmpty() const { return m_votes.isEmpty(); }
    // Every vote in dictionary order.
    [[nodiscard]] const QList<Vote>& votes() const { return m_votes; }

private:
    QList<Vote> m_votes;
    QHash<QString, qsizetype> m_index;
};

} // namespace zcps::judging
