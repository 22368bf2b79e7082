#include "lists/UnitCodeRules.h"

#include "startup/CodeProposal.h"

namespace zcps::lists {

namespace {

using startup::CodeProposal;

// The highest of the codes that have the given length; fallback when none has.
QString highestOfLength(const QStringList& codes, qsizetype length, const QString& fallback)
{
    QString highest;
    for (const QString& code : codes) {
        if (code.size() == length && (highest.isEmpty() || UnitCodeRules::lessCode(highest, code)))
            highest = code;
    }
    return highest.isEmpty() ? fallback : highest;
}

// The lowest segment from 1 at this width whose code below prefix is free; empty when the level is full.
QString lowestFree(const QString& prefix, int width, const QSet<QString>& taken)
{
    qint64 limit = 1;
    for (int i = 0; i < width; ++i)
        limit *= 10;
    // Past taken.size() + 1 candidates one is free for certain.
    for (qint64 n = 1; n < limit && n <= taken.size() + 1; ++n) {
        const QString segment = QString::number(n);
        if (!taken.contains(prefix + UnitCodeRules::zeroFill(segment, width)))
            return segment;
    }
    return {};
}

// A proposal that would name an existing unit gives way to the lowest free segment; one wider than
// the level is left for the length check to refuse.
void avoidTaken(UnitCodeProposal& proposal, const QSet<QString>& taken)
{
    if (proposal.CodeVal.isEmpty() || proposal.CodeVal.size() > proposal.CodeBc)
        return;
    if (taken.contains(proposal.ParentKey + UnitCodeRules::zeroFill(proposal.CodeVal, proposal.CodeBc)))
        proposal.CodeVal = lowestFree(proposal.ParentKey, proposal.CodeBc, taken);
}

} // namespace

bool UnitCodeRules::lessCode(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

QString UnitCodeRules::zeroFill(const QString& value, int width)
{
    if (value.isEmpty() || value.size() >= width)
        return value;
    return QString(width - value.size(), QLatin1Char('0')) + value;
}

UnitCodeProposal UnitCodeRules::sibling(const QString& selected, const QString& parent,
                                        const QStringList& siblings, const QSet<QString>& taken)
{
    UnitCodeProposal proposal;
    proposal.CodeBc = static_cast<int>(selected.size() - parent.size());
    proposal.CodeLen = static_cast<int>(selected.size());
    proposal.ParentKey = parent;
    const QString highest = highestOfLength(siblings, selected.size(), selected);
    proposal.CodeVal = CodeProposal::nextNumber(highest.mid(parent.size()));
    avoidTaken(proposal, taken);
    return proposal;
}

UnitCodeProposal UnitCodeRules::child(const QString& selected, const QStringList& children,
                                      const QSet<QString>& taken)
{
    UnitCodeProposal proposal;
    proposal.ParentKey = selected;
    if (children.isEmpty())
        return proposal; // an empty level: no width yet, no proposal

    const QString& first = children.first();
    if (selected.isEmpty()) {
        // Below the root: the top level, whose width the first unit fixed; not cut.
        proposal.CodeBc = proposal.CodeLen = static_cast<int>(first.size());
        proposal.CodeVal = CodeProposal::nextNumber(highestOfLength(children, first.size(), first));
    } else {
        QString last;
        for (const QString& code : children) {
            if (last.isEmpty() || lessCode(last, code))
                last = code;
        }
        proposal.CodeBc = static_cast<int>(last.size() - selected.size());
        proposal.CodeLen = static_cast<int>(first.size());
        if (proposal.CodeBc <= 0)
            return UnitCodeProposal{0, FreeLevelLength, selected, {}};
        const QString segment = last.mid(first.size() - proposal.CodeBc);
        proposal.CodeVal = CodeProposal::nextNumber(segment).left(proposal.CodeBc);
    }
    avoidTaken(proposal, taken);
    return proposal;
}

std::optional<QString> UnitCodeRules::entryError(const QString& state, int codeBc, int codeLen,
                                                 const QString& text)
{
    const bool beside = state == QStringLiteral("ADDTJ");
    const bool below = state == QStringLiteral("ADDXJ");
    if (!beside && !below)
        return std::nullopt;
    const auto mustBe = [](int n) -> QString {
        return QStringLiteral("代码长度不符，代码长度应为") + QString::number(n) + QStringLiteral("位");
    };
    if (codeBc != 0 && text.size() != codeBc)
        return mustBe(codeBc);
    if (codeBc == 0 && beside && text.size() != codeLen)
        return mustBe(codeLen);
    if (codeBc == 0 && below && text.size() > codeLen)
        return QString(QStringLiteral("代码长度不符，代码长度应小于") + QString::number(codeLen) +
                       QStringLiteral("位"));
    // Below the root an empty code would make a unit above every unit and person.
    if (text.trimmed().isEmpty())
        return QStringLiteral("单位代码不能为空！");
    return std::nullopt;
}

} // namespace zcps::lists
