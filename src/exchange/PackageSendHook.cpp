/*
 * Registers a callback that sends the editor's database as a personal package and shows the
 * percentage in the editor's own bar and panel.
 */
#include "exchange/PackageSendHook.h"

#include "app/Session.h"
#include "exchange/PersonalPackageSender.h"
#include "records/ApplicantEditor.h"

#include <QFrame>
#include <QProgressBar>
#include <QWidget>

namespace zcps::exchange {

void installPackageSend()
{
    records::ApplicantEditor::setSendHook([](records::ApplicantEditor& editor) {
        PersonalPackageSender sender(editor.session(), editor.PersonTypeID, editor.DwNo);
        QProgressBar* bar = editor.PBar;
        QWidget* panel = editor.PicBar;
        sender.setProgress([bar, panel](int percent) {
            if (!panel || !bar)
                return;
            panel->show();
            bar->setMaximum(100);
            bar->setValue(percent);
            if (percent >= 100)
                panel->hide();
        });
        sender.SendPersonalPackage();
        // A cancelled or failed send may never report 100 percent, so the panel is hidden here as
        // well.
        if (panel)
            panel->hide();
    });
}

} // namespace zcps::exchange
