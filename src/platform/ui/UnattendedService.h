#pragma once

#include "ui/Ui.h"

#include <QStringList>

namespace zcps::ui {

// The ui service when nobody is there to answer (a program ending on a signal, a command-line tool
// or a benchmark running a job of the windows): every box takes its default answer, file dialogs
// and our own dialogs are cancelled, and the message texts are kept for the caller to report.
// Installs itself while it lives.
class UnattendedService : public Service
{
public:
    UnattendedService();
    ~UnattendedService() override;
    UnattendedService(const UnattendedService&) = delete;
    UnattendedService& operator=(const UnattendedService&) = delete;

    [[nodiscard]] const QStringList& messages() const { return m_messages; }

    Button message(const Message& message) override;
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
    FileChoice fileDialog(const FileDialog&) override { return {}; }
    int runDialog(QDialog& dialog) override;

private:
    Service* m_previous = nullptr;
    QStringList m_messages;
};

} // namespace zcps::ui
