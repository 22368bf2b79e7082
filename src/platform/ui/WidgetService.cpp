/*
 * Turns the service's own requests into Qt dialogs, runs them modally and translates the outcome
 * back. A message passes through the small mapping functions: its button set becomes an ordered
 * list, each entry gets a Qt standard button and a Chinese caption, and the clicked one is looked
 * up in the same list. Input and file dialogs report cancelling as nullopt, which keeps it apart
 * from a confirmed empty text.
 */
#include "ui/WidgetService.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace zcps::ui {

namespace {

// A box without a caption of its own shows the application's title.
QString titleOrApplication(const QString& title)
{
    return title.isEmpty() ? defaultTitle() : title;
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toQt(Button button)
{
    switch (button) {
    case Button::Ok:
        return QMessageBox::Ok;
    case Button::Cancel:
        return QMessageBox::Cancel;
    case Button::Yes:
        return QMessageBox::Yes;
    case Button::No:
        return QMessageBox::No;
    case Button::Retry:
        return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

// The order matters: the first entry is the default button when the message names none, and a lone
// entry is also the answer when the box is closed.
std::vector<Button> buttonsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return {Button::Ok};
    case Buttons::OkCancel:
        return {Button::Ok, Button::Cancel};
    case Buttons::YesNo:
        return {Button::Yes, Button::No};
    case Buttons::YesNoCancel:
        return {Button::Yes, Button::No, Button::Cancel};
    case Buttons::RetryCancel:
        return {Button::Retry, Button::Cancel};
    }
    return {Button::Ok};
}

// Captions are given explicitly so they do not depend on a Qt translation being loaded. The letter
// after & is the keyboard shortcut, as in Alt+Y for Yes.
QString caption(Button button)
{
    switch (button) {
    case Button::Ok:
        return QStringLiteral("确定");
    case Button::Cancel:
        return QStringLiteral("取消");
    case Button::Yes:
        return QStringLiteral("是(&Y)");
    case Button::No:
        return QStringLiteral("否(&N)");
    case Button::Retry:
        return QStringLiteral("重试(&R)");
    }
    return {};
}

} // namespace

Button WidgetService::message(const Message& message)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titleOrApplication(message.title));
    // Left to itself Qt guesses the format, and a text containing something like tags would be
    // shown as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(message.text);
    box.setIcon(toQt(message.icon));
    const std::vector<Button> buttons = buttonsOf(message.buttons);
    for (Button b : buttons)
        box.addButton(toQt(b))->setText(caption(b));
    // Must follow the loop above, since Qt can only make a button the default once it has been
    // added to the box.
    box.setDefaultButton(toQt(message.defaultButton.value_or(buttons.front())));
    box.exec();

    // Without a clicked button this gives NoButton, which matches no entry, so the loop falls
    // through to the answer for a closed box. For YesNo that is No, as the set has no Cancel; for
    // RetryCancel it is Cancel.
    const auto clicked = box.standardButton(box.clickedButton());
    for (Button b : buttons) {
        if (toQt(b) == clicked)
            return b;
    }
    // Closed without a button: the box's way out.
    return buttons.size() == 1 ? buttons.front()
                               : (message.buttons == Buttons::YesNo ? Button::No : Button::Cancel);
}

std::optional<QString> WidgetService::inputBox(const QString& prompt, const QString& title,
                                               const QString& defaultText)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(titleOrApplication(title));
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    box.setOkButtonText(caption(Button::Ok));
    box.setCancelButtonText(caption(Button::Cancel));
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

FileChoice WidgetService::fileDialog(const FileDialog& dialog)
{
    QFileDialog box(QApplication::activeWindow());
    // Qt's own dialog matches patterns without regard to case, as the windows expect ("*.JYK").
    box.setOption(QFileDialog::DontUseNativeDialog);
    if (!dialog.title.isEmpty())
        box.setWindowTitle(dialog.title);
    switch (dialog.mode) {
    case FileDialog::Mode::Open:
        box.setAcceptMode(QFileDialog::AcceptOpen);
        box.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialog::Mode::Save:
        box.setAcceptMode(QFileDialog::AcceptSave);
        box.setFileMode(QFileDialog::AnyFile);
        // The option is worded the other way round, hence the negation: overwritePrompt true
        // leaves Qt's question switched on.
        box.setOption(QFileDialog::DontConfirmOverwrite, !dialog.overwritePrompt);
        break;
    case FileDialog::Mode::Folder:
        box.setAcceptMode(QFileDialog::AcceptOpen);
        box.setFileMode(QFileDialog::Directory);
        box.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // An empty filter is not passed on, so Qt's own default stays in place.
    if (const QString filter = qtFileFilter(dialog.filter); !filter.isEmpty())
        box.setNameFilter(filter);
    // Qt appends the suffix only to a name typed without one: with "doc", "report" comes back as
    // "report.doc".
    box.setDefaultSuffix(dialog.defaultSuffix);
    // The folder is set before the name is selected, so that a proposed name with a full path can
    // still move the dialog to its own folder.
    if (!dialog.folder.isEmpty())
        box.setDirectory(dialog.folder);
    if (!dialog.proposedName.isEmpty())
        box.selectFile(dialog.proposedName);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    // value(0) gives an empty text if the list is empty, where indexing would be out of range.
    return box.selectedFiles().value(0);
}

int WidgetService::runDialog(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace zcps::ui
