/*
 * Converts votes between grid positions and stored texts, and keeps the votes in a list with a
 * hash from person id to list index. Entries are appended or cleared as a whole, never removed
 * singly, so an index in the hash stays valid.
 */
#include "judging/Votes.h"

namespace zcps::judging {

namespace vote {

const QStringList& texts()
{
    static const QStringList list{QStringLiteral("同意"), QStringLiteral("不同意"), QStringLiteral("弃权")};
    return list;
}

QString resultOf(int position)
{
    if (position < kAgree || position > kAbstain)
        return {};
    return QString::number(position + 1);
}

std::optional<int> positionOf(const QString& result)
{
    bool ok = false;
    // " 2 " is trimmed and gives 1, while "4" fails the range test and "x" the conversion.
    const int value = result.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 3)
        return std::nullopt;
    return value - 1;
}

} // namespace vote

bool VoteDictionary::addIfMissing(const QString& a0100, int position)
{
    if (m_index.contains(a0100))
        return false;
    // The size before the append is the new vote's index: 0 for the first, 1 for the second.
    // Appending first would store it one too high.
    m_index.insert(a0100, m_votes.size());
    m_votes.append({a0100, position});
    return true;
}

bool VoteDictionary::replace(const QString& a0100, int position)
{
    const auto it = m_index.constFind(a0100);
    if (it == m_index.constEnd())
        return false;
    m_votes[*it].position = position;
    return true;
}

void VoteDictionary::set(const QString& a0100, int position)
{
    if (!replace(a0100, position))
        addIfMissing(a0100, position);
}

void VoteDictionary::clear()
{
    m_votes.clear();
    m_index.clear();
}

std::optional<int> VoteDictionary::position(const QString& a0100) const
{
    const auto it = m_index.constFind(a0100);
    if (it == m_index.constEnd())
        return std::nullopt;
    return m_votes.at(*it).position;
}

} // namespace zcps::judging
