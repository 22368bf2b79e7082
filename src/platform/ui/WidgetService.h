#pragma once

#include "ui/Ui.h"

namespace zcps::ui {

// The real service: Qt's message box, input dialog and file dialog, shown modally over the
// active window.
class WidgetService : public Service
{
public:
    Button message(const Message& message) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    FileChoice fileDialog(const FileDialog& dialog) override;
    int runDialog(QDialog& dialog) override;
};

} // namespace zcps::ui
