#pragma once

#include "NDispData.h"
#include "NEditorHost.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "RichTextReport.h"

#include <QMdiArea>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

class NControl;
class NFile;
class NqzFile;

// The main window as the send forms' screens need it: settings in a private
// folder, a language whose text for every key is "t(<key>)", a tip recorder
// and a screen-window area. It owns the editor root, so a test can open
// screens from project files it writes.
class SendTestHost : public NEditorHost
{
public:
    SendTestHost();
    ~SendTestHost() override;

    void ShowTip(const QString& text) override { tips.append(text); }
    void ShowTipNear(const QString& text, const QRect&) override { tips.append(text); }
    void ShowError(const QString& text) override { errors.append(text); }
    // No test here expects a question: it is recorded with the errors.
    bool Confirm(const QString& text) override
    {
        errors.append(text);
        return true;
    }
    void SetParamFrame(QWidget*) override {}
    void SetLanguageRefresh(std::function<void()>) override {}
    bool Busy() const override { return busy; }
    void SetBusy(bool value) override { busy = value; }
    NSetting& Settings() override { return *settings; }
    const NLanguage& Language() const override { return *language; }
    NDispData& Renderer() override { return renderer; }
    bool ExecScreenSettings(NFile&) override { return true; }
    void AddScreenWindow(TG_NWindow& window) override;

    static QString T(const QString& key) { return QStringLiteral("t(") + key + QLatin1Char(')'); }

    // Writes `document` into the project folder under `name` and opens it.
    NFile* Open(NqzFile& document, const QString& name);

    QTemporaryDir folder;
    std::unique_ptr<NSetting> settings;
    std::unique_ptr<NLanguage> language;
    RichTextReport report;
    NDispData renderer;
    QMdiArea area;
    QTreeWidget tree;
    std::unique_ptr<NControl> control;
    QStringList tips;
    QStringList errors;
    bool busy = false;
};
