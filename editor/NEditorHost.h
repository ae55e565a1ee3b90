#pragma once

#include "NControl.h"
#include "NParamPanel.h"

#include <QString>

#include <functional>
#include <memory>

class BorderPatternSource;
class NDispData;
class NFile;
class NLanguage;
class NSetting;
class QRect;
class QWidget;
class TG_NWindow;

// What the editor objects (NControl, NFile, NProgram, NRegion, NPanel) need of
// the main window. The main window implements it; tests use a recording one,
// so the model can be driven without a main window.
class NEditorHost
{
public:
    virtual ~NEditorHost() = default;

    // A pop-up tip with `text`, shown long enough to read beside the button or
    // menu entry of the command that caused it (else beside the current tree
    // node). Model code reports refusals ("PleaseSelectAFile"...) here.
    virtual void ShowTip(const QString& text) = 0;
    // The same tip beside `near`, a rectangle in screen coordinates: the tree
    // node or widget the refusal is about, when that is not the command's.
    virtual void ShowTipNear(const QString& text, const QRect& near) = 0;
    // A message box the user must acknowledge, for a failure that loses work
    // unless the user acts (a screen that could not be saved).
    virtual void ShowError(const QString& text) = 0;
    // An OK/Cancel question about work that would be lost; true for OK.
    virtual bool Confirm(const QString& text) = 0;

    // Hosts one parameter panel in the bottom area and then runs the
    // language-refresh routine; the panel already hosted does nothing; null
    // empties the area. The panels stay owned by NControl.
    virtual void SetParamFrame(QWidget* frame) = 0;

    // The routine that re-translates the hosted panel (its ReplaceLanguage).
    // Model code sets it just before it hosts a panel; an empty function
    // clears it (the last screen has closed).
    virtual void SetLanguageRefresh(std::function<void()> refresh) = 0;

    // The flag that mutes the project tree's change handler while model code
    // changes the tree. Use NBusyGuard rather than setting it by hand.
    virtual bool Busy() const = 0;
    virtual void SetBusy(bool busy) = 0;

    // Shared objects owned by the main window.
    virtual NSetting& Settings() = 0;
    virtual const NLanguage& Language() const = 0;
    virtual NDispData& Renderer() = 0;

    // Shows the screen settings dialog for a screen that has no view yet,
    // modally. True when the user accepted it.
    virtual bool ExecScreenSettings(NFile& file) = 0;

    // Adds a new screen window to the multiple-document area and shows it.
    // The NFile keeps owning the window and deletes it when it closes.
    virtual void AddScreenWindow(TG_NWindow& window) = 0;

    // The border patterns for drawing pattern borders in the screen windows
    // and fitting them to the screen. Without one, pattern borders show the
    // plain LED field and keep their width.
    virtual BorderPatternSource* BorderPatterns() { return nullptr; }

    // The parameter panel of `kind`, made once by NControl, which owns it from
    // then on. Null for a kind this host has no panel for: a stand-in that
    // says so is shown in its place.
    virtual std::unique_ptr<NParamPanel> CreateParamPanel(NControl::PanelKind /*kind*/) { return nullptr; }
};
