#pragma once

#include "BorderPatternSource.h"
#include "NDispData.h"
#include "NEditorHost.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "RichTextReport.h"

#include <QMdiArea>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// Border patterns from a small table: purity pattern 0 is 1 LED wide and
// lights every 8th LED, purity pattern 1 is 3 wide; no custom pictures.
class TablePatterns : public BorderPatternSource
{
public:
    int Width(int kind, int index) override { return kind == KindPurity && index == 1 ? 3 : Known(kind, index); }
    int Length(int kind, int index) override { return Known(kind, index) * 8; }
    QByteArray Data(int kind, int index) override;
    QByteArray DataFromBmp(const QByteArray&) override { return {}; }
    int WidthFromBmp(const QByteArray&) override { return 0; }
    int LengthFromBmp(const QByteArray&) override { return 0; }

private:
    static int Known(int kind, int index) { return kind == KindPurity && (index == 0 || index == 1) ? 1 : 0; }
};

// The main window as the editor objects see it, recording what they ask of
// it: tips, hosted panels, language refreshes, the busy flag. Settings live in
// a private folder; every language text is the key in brackets, so a test
// can tell which key a tip came from.
class EditorTestHost : public NEditorHost
{
public:
    EditorTestHost();

    void ShowTip(const QString& text) override { tips.append(text); }
    void ShowTipNear(const QString& text, const QRect&) override { tips.append(text); }
    void ShowError(const QString& text) override { errors.append(text); }
    // Records the question and answers with the next queued answer, OK when
    // none is queued.
    bool Confirm(const QString& text) override
    {
        questions.append(text);
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    void SetParamFrame(QWidget* frame) override;
    void SetLanguageRefresh(std::function<void()> refresh) override { languageRefresh = std::move(refresh); }
    bool Busy() const override { return busy; }
    void SetBusy(bool value) override { busy = value; }
    NSetting& Settings() override { return *settings; }
    const NLanguage& Language() const override { return *language; }
    NDispData& Renderer() override { return renderer; }
    bool ExecScreenSettings(NFile& file) override;
    void AddScreenWindow(TG_NWindow& window) override;
    BorderPatternSource* BorderPatterns() override { return &patterns; }

    // The text every key gets.
    static QString TextOf(const QString& key) { return QStringLiteral("[%1]").arg(key); }
    // Rewrites the language file so that `key` has `text`, and reloads it.
    void SetText(const QString& key, const QString& text);

    QTemporaryDir folder;
    std::unique_ptr<NSetting> settings;
    std::unique_ptr<NLanguage> language;
    RichTextReport report;
    NDispData renderer;
    QMdiArea area;
    TablePatterns patterns;

    QStringList tips;

    QStringList errors;
    QStringList questions;
    QList<bool> answers;
    QWidget* hostedFrame = nullptr;
    int refreshRuns = 0;
    std::function<void()> languageRefresh;
    bool busy = false;
    // What the screen settings dialog does: accept or cancel, after `editScreen`.
    bool acceptScreenSettings = true;
    std::function<void(NFile&)> editScreen;

private:
    void WriteLanguage();
    QMap<QString, QString> m_overrides;
};
