#include "ScriptedUi.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zcps::test {

namespace {

std::vector<ui::Button> buttonsOf(ui::Buttons buttons)
{
    using ui::Button;
    switch (buttons) {
    case ui::Buttons::Ok:
        return {Button::Ok};
    case ui::Buttons::OkCancel:
        return {Button::Ok, Button::Cancel};
    case ui::Buttons::YesNo:
        return {Button::Yes, Button::No};
    case ui::Buttons::YesNoCancel:
        return {Button::Yes, Button::No, Button::Cancel};
    case ui::Buttons::RetryCancel:
        return {Button::Retry, Button::Cancel};
    }
    return {Button::Ok};
}

template <typename T> T takeFront(std::deque<T>& queue)
{
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

std::string quoted(const QString& text)
{
    return '"' + text.toStdString() + '"';
}

} // namespace

ScriptedUi::ScriptedUi() : m_previous(&ui::service())
{
    ui::setService(this);
}

ScriptedUi::~ScriptedUi()
{
    ui::setService(m_previous);
    if (!m_messages.empty())
        ADD_FAILURE() << m_messages.size() << " scripted message answer(s) were not used";
    if (!m_inputs.empty())
        ADD_FAILURE() << m_inputs.size() << " scripted input box answer(s) were not used";
    if (!m_files.empty())
        ADD_FAILURE() << m_files.size() << " scripted file dialog answer(s) were not used";
    if (!m_dialogs.empty())
        ADD_FAILURE() << m_dialogs.size() << " scripted dialog(s) were not used";
}

void ScriptedUi::expectMessage(ui::Button answer)
{
    m_messages.push_back(answer);
}

void ScriptedUi::expectInput(std::optional<QString> answer)
{
    m_inputs.push_back(std::move(answer));
}

void ScriptedUi::expectFile(ui::FileChoice answer)
{
    m_files.push_back(std::move(answer));
}

void ScriptedUi::expectDialog(DialogScript script)
{
    m_dialogs.push_back(std::move(script));
}

std::vector<ScriptedUi::Call> ScriptedUi::callsOf(Call::Kind kind) const
{
    std::vector<Call> result;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(result),
                 [kind](const Call& call) { return call.kind == kind; });
    return result;
}

ScriptedUi::Call ScriptedUi::lastMessage() const
{
    const auto messages = callsOf(Call::Kind::Message);
    if (messages.empty()) {
        ADD_FAILURE() << "no message was shown";
        return {};
    }
    return messages.back();
}

QStringList ScriptedUi::messageTexts() const
{
    QStringList texts;
    for (const Call& call : callsOf(Call::Kind::Message))
        texts.append(call.text);
    return texts;
}

ui::Button ScriptedUi::message(const ui::Message& message)
{
    Call call;
    call.kind = Call::Kind::Message;
    call.title = message.title;
    call.text = message.text;
    call.icon = message.icon;
    call.buttons = message.buttons;
    call.defaultButton = message.defaultButton;
    m_calls.push_back(call);

    // A box with only OK asks nothing: it never takes a scripted answer.
    const std::vector<ui::Button> offered = buttonsOf(message.buttons);
    if (offered.size() == 1)
        return offered.front();
    if (!m_messages.empty() && std::ranges::find(offered, m_messages.front()) != offered.end()) {
        const ui::Button answer = m_messages.front();
        m_messages.pop_front();
        return answer;
    }
    ADD_FAILURE() << "unexpected question " << quoted(message.text)
                  << (m_messages.empty() ? " (no answer scripted)"
                                         : " (the next scripted answer is not one of its buttons)");
    return message.buttons == ui::Buttons::YesNo ? ui::Button::No : ui::Button::Cancel;
}

std::optional<QString> ScriptedUi::inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText)
{
    Call call;
    call.kind = Call::Kind::Input;
    call.title = title;
    call.text = prompt;
    call.defaultText = defaultText;
    m_calls.push_back(call);

    if (m_inputs.empty()) {
        ADD_FAILURE() << "unexpected input box " << quoted(prompt);
        return std::nullopt;
    }
    return takeFront(m_inputs);
}

ui::FileChoice ScriptedUi::fileDialog(const ui::FileDialog& dialog)
{
    Call call;
    call.kind = Call::Kind::File;
    call.title = dialog.title;
    call.file = dialog;
    m_calls.push_back(call);

    if (m_files.empty()) {
        ADD_FAILURE() << "unexpected file dialog " << quoted(dialog.title) << " filter "
                      << quoted(dialog.filter);
        return std::nullopt;
    }
    return takeFront(m_files);
}

int ScriptedUi::runDialog(QDialog& dialog)
{
    Call call;
    call.kind = Call::Kind::Dialog;
    call.title = dialog.windowTitle();
    call.text = QString::fromLatin1(dialog.metaObject()->className());
    m_calls.push_back(call);

    if (m_dialogs.empty()) {
        ADD_FAILURE() << "unexpected dialog " << quoted(call.text) << " titled " << quoted(call.title);
        dialog.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    const DialogScript script = std::move(m_dialogs.front());
    m_dialogs.pop_front();
    // Shown as in real use, so what the dialog does when it appears has run; but not modal.
    dialog.show();
    const int result = script(dialog);
    dialog.hide();
    dialog.setResult(result);
    return result;
}

} // namespace zcps::test
