/*
 * Ties a print command to each applicant editor and routes the Print hook to it. The installer
 * creates a part for an editor and enters it in a static map; the hook finds the part there by the
 * editor's address and runs it. The editor owns the part, and the map only points to it.
 */
#include "sheets/SummaryPrintHook.h"

#include "app/Session.h"
#include "records/ApplicantEditor.h"
#include "records/EditorPart.h"
#include "sheets/SummaryPrintCommand.h"
#include "ui/DisabledWhileBusy.h"

#include <QFrame>
#include <QHash>
#include <QMenuBar>

#include <memory>

namespace zcps::sheets {
namespace {

// One command per editor: it knows whether its export is still running.
class SummaryPrintPart : public records::EditorPart
{
public:
    explicit SummaryPrintPart(records::ApplicantEditor& editor)
        : m_editor(editor), m_command(editor.session().MainConnection, editor.PersonTypeID)
    {
        m_command.setProgress(SummaryPrintCommand::panelProgress(editor.PicBar, editor.PBar));
    }

    void run()
    {
        // Tested before the guard below is built, so a nested call leaves the menu bar alone.
        if (m_command.isBusy())
            return;
        ui::DisabledWhileBusy menus(m_editor.menuBar);
        // The person is read at each run, whereas the person type was fixed when the part was
        // built.
        m_command.run(m_editor.A0100);
    }

    // Refuses the unload while an export runs, since the command and the widgets it reports to
    // belong to this editor.
    bool queryUnload() override { return !m_command.isBusy(); }

    static inline QHash<records::ApplicantEditor*, SummaryPrintPart*> s_parts;

private:
    records::ApplicantEditor& m_editor;
    SummaryPrintCommand m_command;
};

} // namespace

void installSummaryPrint()
{
    records::ApplicantEditor::addPartInstaller([](records::ApplicantEditor& editor) {
        auto part = std::make_unique<SummaryPrintPart>(editor);
        SummaryPrintPart::s_parts.insert(&editor, part.get());
        // The address serves only as a key here: when destroyed is emitted, the editor is already
        // down to its QObject base and must not be used as an editor.
        QObject::connect(&editor, &QObject::destroyed, [e = &editor] { SummaryPrintPart::s_parts.remove(e); });
        editor.addPart(std::move(part));
    });
    records::ApplicantEditor::setPrintHook([](records::ApplicantEditor& editor) {
        if (SummaryPrintPart* part = SummaryPrintPart::s_parts.value(&editor))
            part->run();
    });
}

} // namespace zcps::sheets
