#pragma once

#include <functional>
#include <optional>
#include <QString>
#include <vector>

class QTextDocument;

namespace zcps::db {
class Connection;
}

namespace zcps::meeting {

// How a notice is cut into sections.
enum class NoticeGrouping
{
    MeritBySubject, // one section per subject of the merit applicants
    MeritByUnit,    // one section per unit below a top unit; names trimmed
    TitleByUnit,    // one section per unit under "0" or a top unit; codes and names as stored
};

struct NoticePerson
{
    QString unit;    // B0110
    QString name;    // A0101
    QString subject; // A0164
};

struct NoticeGroup
{
    QString code;
    QString description;
};

// The three lists of one notice, read at the start of a run.
struct NoticeLists
{
    std::vector<NoticePerson> persons; // passed candidates, by unit code
    std::vector<NoticeGroup> groups;
    std::vector<NoticeGroup> units; // every unit: code and name
};

// The result notice: the passed candidates in sections, each with its number of persons and the
// names four to a line beside their unit's name, laid out in columns of blanks.
class NoticeBuilder
{
public:
    static constexpr int kNameColumn = 35; // where the names begin
    static constexpr int kNameWidth = 8;   // bytes of a name column
    static constexpr int kNamesPerLine = 4;

    // Width in the GBK code page: 1 for an ASCII character, 2 for any other.
    [[nodiscard]] static int gbkWidth(const QString& text);
    // A name of two characters or fewer gets two blanks between its characters.
    [[nodiscard]] static QString nameText(const QString& name);

    // Reads the lists; nullopt when the group list or the unit list is empty (the notice stays).
    // codes: the picked qualifications (title) or honour titles (merit), joined by ":".
    [[nodiscard]] static std::optional<NoticeLists> read(db::Connection& connection, NoticeGrouping grouping,
                                                         const QString& codes);

    // The notice text, lines ended by CR LF; empty when nobody passed. step runs after each section.
    [[nodiscard]] static QString text(const NoticeLists& lists, NoticeGrouping grouping, int year,
                                      const std::function<void(int)>& step = {});

    // Replaces the document's content by the text and gives its three parts their fonts: "附：",
    // the title line, and the rest.
    static void setNotice(QTextDocument& document, const QString& text);
};

} // namespace zcps::meeting
