#pragma once

#include <functional>
#include <QString>
#include <QStringList>

namespace zcps {
class Session;
}
namespace zcps::report {
class ReportWorkbook;
}

namespace zcps::meeting {

// What differs between the title and the merit ballot sheets.
struct BallotSide
{
    bool isMerit = false;
    QString templateFile;    // in the program folder
    QString placeholder;     // heading cell that receives the key-code text
    QString keyCodeSet;      // "AM" qualifications, "AQ" honour titles
    QString allKeysText;     // the placeholder text when no code is picked
    QStringList countFields; // agree, disagree, abstain
    QString unitTable;
    QString codeSets;           // the code sets whose descriptions coded fields show, as an SQL list
    QString dictionarySets;     // the dictionary's SetId values, lower case
    bool unitOnOneLine = false; // line breaks of a unit name dropped

    static const BallotSide& title();
    static const BallotSide& merit();
};

// Fills the ballot template in a report workbook: the voting sheet, the data sheet (counts
// filled), the re-vote sheet (only candidates with disagree or abstain votes) and, on the merit
// side, the honour-title ballot of two candidates a row. Every build reopens the template, reads
// its lookups once and fills cells by the annotations of the template row; codes are bound.
class BallotSheetBuilder
{
public:
    // What a window shows while rows are appended; each hook may be empty.
    struct Progress
    {
        std::function<void(int maximum)> begin;
        std::function<void(int value)> step;
        std::function<void()> end;
    };

    BallotSheetBuilder(Session& session, const BallotSide& side, report::ReportWorkbook& workbook);

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    [[nodiscard]] QString templatePath() const;

    // Opens the template; a failure shows its message ("生成花名册") and gives false.
    bool LoadBallotTemplate();
    // Opens the template afresh and names sheet 0 "花名册".
    bool ResetBallotSheet();

    // key: one qualification (title) or honour title (merit); keyText: its shown description
    // (the title side's sheet title); subjects: "AC" codes joined by ":", empty for all.
    // Throws on a database error; a template that cannot be opened ends the build.
    void BuildBallotSheet(const QString& key, const QString& keyText, const QString& subjects, bool counts);
    void BuildRevoteSheet(const QString& key, const QString& keyText, const QString& subjects, bool counts);
    // Merit: the honour-title ballot, pages of 100 candidates on 50 rows, two to a row.
    void BuildHonourBallotSheet(const QString& honour);

    // A code list split at ":" (a list of up to four characters is one code).
    [[nodiscard]] static QStringList splitCodes(const QString& list);

private:
    void build(const QString& key, const QString& keyText, const QString& subjects, bool counts, bool revote);
    [[nodiscard]] QString codeDescription(const QString& codeSet, const QString& code);

    Session& m_session;
    const BallotSide& m_side;
    report::ReportWorkbook& m_book;
    Progress m_progress;
};

} // namespace zcps::meeting
