#pragma once

#include <QWidget>

class NFile;
class NProgram;
class NRegion;

// What the editor objects ask of a parameter panel. The panels themselves are
// widgets of the user interface; NControl gets them from its host and owns
// them, and NFile, NProgram and NRegion load the one of their kind when they
// become current. Each panel overrides the loads of the objects it shows.
class NParamPanel : public QWidget
{
public:
    using QWidget::QWidget;

    // Re-translates the captions; the main window's language-refresh routine
    // while the panel is hosted.
    virtual void ReplaceLanguage() = 0;

    virtual void LoadScreen(NFile& /*screen*/) {}
    virtual void LoadProgram(NProgram& /*program*/) {}
    virtual void LoadRegion(NRegion& /*region*/) {}

    // The region's position edit `tag` (0 x, 1 y, 2 width, 3 height) follows
    // a geometry change, when this panel shows that region.
    virtual void ShowPosition(const NRegion& /*region*/, int /*tag*/, qint64 /*value*/) {}
    // The screen's settings were stored: a panel that shows that screen
    // shows it as it now is.
    virtual void ShowScreenSettings(const NFile& /*screen*/) {}

    // The object is about to be destroyed: a panel that shows it lets go, so
    // that no handler reaches it and a later object at the same address is
    // not taken for it.
    virtual void Forget(const NFile& /*screen*/) {}
    virtual void Forget(const NProgram& /*program*/) {}
    virtual void Forget(const NRegion& /*region*/) {}
};
