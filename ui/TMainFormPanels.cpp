/*
 * Builds the parameter panel that fits the kind asked for and hands its ownership to the caller.
 * Each panel gets the main window as its host. Panels that work with files also receive a
 * callback, which runs the window's open dialog at the moment the panel calls it, after this
 * function has returned.
 */
#include "TMainForm.h"

#include "BackgroundTextEditor.h"
#include "TNClockParams.h"
#include "TNCountDownParams.h"
#include "TNHypertextParams.h"
#include "TNProgParams.h"
#include "TNScreenParams.h"
#include "TNTempParams.h"
#include "TNTextParams.h"
#include "TNTimeParams.h"

#include <QFileDialog>

// A panel for every kind NControl asks for, so the main window never shows
// its stand-in; NControl owns each from then on.
std::unique_ptr<NParamPanel> TMainForm::CreateParamPanel(NControl::PanelKind kind)
{
    // The panels that insert or add files ask through the main window's open dialog.
    const auto chooseFile = [this](const QString& folder, const QString& filter) {
        // The callback holds a bare pointer to the main window, so a panel must not call it once
        // the window is gone.
        QFileDialog* dialog = OpenDialog();
        dialog->setDirectory(folder);
        dialog->setNameFilter(filter);
        // Cancelling gives an empty string, which a panel must take as "no file chosen". When
        // several files are selected, only the first is returned.
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return QString();
        return dialog->selectedFiles().constFirst();
    };
    switch (kind) {
    case NControl::ScreenPanel:
        return std::make_unique<TNScreenParams>(*this);
    case NControl::ProgramPanel:
        return std::make_unique<TNProgParams>(*this);
    case NControl::TextPanel: {
        auto panel = std::make_unique<TNTextParams>(*this);
        panel->ChooseFile = chooseFile;
        return panel;
    }
    case NControl::HypertextPanel: {
        auto panel = std::make_unique<TNHypertextParams>(*this);
        panel->ChooseFile = chooseFile;
        return panel;
    }
    case NControl::TimePanel:
        return std::make_unique<TNTimeParams>(*this);
    case NControl::ClockPanel: {
        auto panel = std::make_unique<TNClockParams>(*this);
        panel->ChooseFile = chooseFile;
        return panel;
    }
    case NControl::CountdownPanel: {
        auto panel = std::make_unique<TNCountDownParams>(*this);
        // Here the chooser belongs to the inner AdvPanel3 and not to the panel itself; the
        // temperature panel works the same way.
        panel->AdvPanel3->ChooseFile = chooseFile;
        return panel;
    }
    case NControl::TemperaturePanel: {
        auto panel = std::make_unique<TNTempParams>(*this);
        panel->AdvPanel3->ChooseFile = chooseFile;
        return panel;
    }
    default:
        // A kind without a case gives a null pointer, so the caller has to test the result.
        return nullptr;
    }
}
