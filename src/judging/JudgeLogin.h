#pragma once

#include "panel/EvaluationKind.h"
#include "ui/Ui.h"

#include <functional>
#include <memory>
#include <QString>

namespace zcps {
class Session;
}

namespace zcps::judging {

// What the judge typed into the login window.
struct JudgeLoginInput
{
    QString server;   // a server, or a database file path
    QString userName; // as typed
    QString password; // as typed; never trimmed
    QString dbName;   // from the login file only
    panel::Evaluation evaluation = panel::Evaluation::Merit;
};

struct JudgeLoginOutcome
{
    enum class Kind
    {
        Admitted,
        Refused,  // message, title and icon say why
        Reported, // the connection failure has been shown already
    };
    Kind kind = Kind::Refused;
    QString message;
    QString title;
    ui::Icon icon = ui::Icon::Information;

    // Admitted: the judge's own session (connection open, login values set), the current panel and
    // "1" when the judge has submitted before, else "0".
    std::shared_ptr<Session> session;
    int senateId = 0;
    QString workState;

    [[nodiscard]] bool admitted() const { return kind == Kind::Admitted; }
};

// The judge login's checks in order: connect, find the current meeting of the side and whether it is
// open, find the judge's account in that panel, write the login file, and mark the account as
// logged in. Every attempt works in a new session, so a login started from an office never
// replaces the office's connection, and a judging form keeps its session for as long as it lives.
class JudgeLogin
{
public:
    // beforeMark runs once the account has been found, just before it is marked as logged in, so
    // a test can hold racing clients at that point.
    [[nodiscard]] static JudgeLoginOutcome run(const JudgeLoginInput& input,
                                               const std::function<void()>& beforeMark = {});
};

} // namespace zcps::judging
