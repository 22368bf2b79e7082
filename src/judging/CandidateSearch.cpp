/*
 * Keeps the one search dialog the whole process shares and turns its answer into a row test for
 * CandidateList. The dialog has to be installed before askCandidateSearch can show anything; until
 * then each request ends like a cancelled one. searchFilter joins the filled-in parts with AND, so
 * a choice with every part empty accepts every row.
 */
#include "judging/CandidateSearch.h"

namespace zcps::judging {
namespace {

CandidateSearchDialog& installed()
{
    static CandidateSearchDialog dialog;
    return dialog;
}

} // namespace

void setCandidateSearchDialog(CandidateSearchDialog dialog)
{
    installed() = std::move(dialog);
}

std::optional<CandidateSearchChoice> askCandidateSearch(Session& session, const panel::EvaluationKind& kind,
                                                        QWidget* parent)
{
    if (!installed())
        return std::nullopt;
    return installed()(session, kind, parent);
}

CandidateList::Predicate searchFilter(const CandidateSearchChoice& choice, const panel::EvaluationKind& kind)
{
    // Copies rather than references: the returned predicate may be stored and run after choice and
    // kind are gone.
    const QString name = choice.name;
    const QString code = choice.code;
    const QStringList subjects = CandidateList::splitCodes(choice.subjects);
    const bool title = kind.isTitle();
    return [name, code, subjects, title](const CandidateList& list, qsizetype row) {
        if (!name.isEmpty() &&
            !list.value(row, QStringLiteral("a0101")).toString().contains(name, Qt::CaseInsensitive))
            return false;
        if (!code.isEmpty()) {
            // A merit candidate carries all of its matching honour titles in c0150.
            const bool matches =
                title ? list.value(row, QStringLiteral("c0143"))
                                .toString()
                                .compare(code, Qt::CaseInsensitive) == 0
                      : CandidateList::splitCodes(list.value(row, QStringLiteral("c0150")).toString())
                            .contains(code, Qt::CaseInsensitive);
            if (!matches)
                return false;
        }
        // With the codes 01 and 02 a row passes when its a0164 is either of them; with no codes
        // the subject is not tested.
        if (!subjects.isEmpty() &&
            !subjects.contains(list.value(row, QStringLiteral("a0164")).toString(), Qt::CaseInsensitive))
            return false;
        return true;
    };
}

} // namespace zcps::judging
