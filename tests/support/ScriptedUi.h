#pragma once

#include "ui/Ui.h"

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace zcps::test {

// The ui service of the tests: records every call and answers from a script, so a test asserts the
// exact texts and never blocks on a modal box. Installs itself while it lives.
//
// A message whose only button is OK needs no script (it answers OK). A question, input box, file
// dialog or dialog without a scripted answer fails the test and answers No/Cancel, nullopt or
// Rejected. Answers left unused at the end fail the test too.
class ScriptedUi : public ui::Service
{
public:
    struct Call
    {
        enum class Kind { Message, Input, File, Dialog };
        Kind kind = Kind::Message;
        QString title; // as the caller gave it (empty: the application's title); a dialog's window title
        QString text;  // message text, input prompt, or the dialog's class name
        ui::Icon icon = ui::Icon::None;
        ui::Buttons buttons = ui::Buttons::Ok;
        std::optional<ui::Button> defaultButton;
        QString defaultText; // input box
        ui::FileDialog file; // file dialog: the whole request
    };
    using DialogScript = std::function<int(QDialog&)>;

    ScriptedUi();
    ~ScriptedUi() override;
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    // Answers, each kind in the order of its calls. Message answers are for questions: a box with
    // only OK passes them by.
    void expectMessage(ui::Button answer);
    void expectInput(std::optional<QString> answer);
    void expectFile(ui::FileChoice answer);
    // The script gets the real dialog (shown, not modal), fills its controls and returns the result
    // code; it may also click the dialog's own buttons.
    void expectDialog(DialogScript script);

    [[nodiscard]] const std::vector<Call>& calls() const { return m_calls; }
    [[nodiscard]] std::vector<Call> callsOf(Call::Kind kind) const;
    // The last message (fails the test when none was shown).
    [[nodiscard]] Call lastMessage() const;
    [[nodiscard]] QStringList messageTexts() const;
    void clearCalls() { m_calls.clear(); }

    ui::Button message(const ui::Message& message) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    ui::FileChoice fileDialog(const ui::FileDialog& dialog) override;
    int runDialog(QDialog& dialog) override;

private:
    std::vector<Call> m_calls;
    std::deque<ui::Button> m_messages;
    std::deque<std::optional<QString>> m_inputs;
    std::deque<ui::FileChoice> m_files;
    std::deque<DialogScript> m_dialogs;
    ui::Service* m_previous = nullptr;
};

} // namespace zcps::test
