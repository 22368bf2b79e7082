#pragma once

#include "judging/CandidateList.h"
#include "judging/Votes.h"

#include <QHash>
#include <QList>
#include <QString>

class QProgressBar;

namespace zcps::grid {
class SpreadGrid;
}

namespace zcps::judging {

// One grid column after the vote cell: its heading, its width in characters (0: the grid's
// default) and the candidate-list column it shows.
struct VoteGridColumn
{
    QString heading;
    double width = 0;
    QString source;
};

// What the two judging forms' grids differ in.
struct VoteGridLayout
{
    QList<VoteGridColumn> columns;
    double rowHeight = 20;   // of every filled row
    int textLimit = 0;       // most characters of a data cell; 0 = no limit
    QStringList listColumns; // sources shown as several lines (the merit papers and open lessons)
};

// The vote counts of the rows a grid shows.
struct VoteCounts
{
    int total = 0;
    int agree = 0;
    int disagree = 0;
    int abstain = 0;
    friend bool operator==(const VoteCounts&, const VoteCounts&) = default;
};

// The candidate grid of a judging form: column 1 the vote cell (同意/不同意/弃权), the candidate's
// data in the others. It fills rows from the candidate list, seeding the vote dictionary and each
// row's `flag`, colours rows by their votes, moves the highlight and counts the votes shown.
class VoteGridFiller
{
public:
    VoteGridFiller(grid::SpreadGrid& grid, const VoteGridLayout& layout);

    // The grid's appearance, headings and column kinds; no rows yet.
    void SetupVoteGrid();
    // The merit form's name for the same preparation.
    void SetVoteGridHeaders() { SetupVoteGrid(); }

    // Texts a column takes from elsewhere than the candidate list, by person id (the merit papers
    // and open lessons). Shown as they are, without the trailing blank of the other cells.
    void setSourceTexts(const QString& source, QHash<QString, QString> texts);

    // Fills one grid row per list row given, in order. A candidate without an entry in the
    // dictionary gets one from its stored Result (agree without one); an entry that exists wins.
    // Every row's `flag` becomes its vote position. Mode 0 draws disagree and abstain rows red,
    // modes 1 and 2 every row black. A stored Result other than "1"-"3" throws std::runtime_error
    // and leaves the rows filled before it.
    void FillVoteGrid(CandidateList& list, const QList<qsizetype>& rows, int mode, VoteDictionary& votes,
                      QProgressBar* progress = nullptr);

    // The colour rule: red for 不同意 and 弃权, black for 同意; other positions change nothing.
    void colourRow(int row, int position);
    // Moves the light grey of the current row from prevRow to curRow (or, when the grid's active
    // row is prevRow itself, marks prevRow again).
    void HighlightCurrentRow(int prevRow, int curRow);

    [[nodiscard]] VoteCounts counts() const;
    // "当前共：n ｜同意：a ｜不同意：d ｜弃权：q".
    [[nodiscard]] static QString countsText(const VoteCounts& counts);

    [[nodiscard]] const VoteGridLayout& layout() const { return m_layout; }

private:
    [[nodiscard]] QString cellText(const CandidateList& list, qsizetype row, const QString& source) const;

    grid::SpreadGrid& m_grid;
    VoteGridLayout m_layout;
    QHash<QString, QHash<QString, QString>> m_sourceTexts; // lower-case source -> person -> text
};

} // namespace zcps::judging
