#pragma once

#include "NParamPanel.h"

class NEditorHost;
class QGroupBox;
class QLabel;

// The parameter panel of a screen: a summary of its controller model, size
// and colour mode beside a picture of the controller card. It only shows; it
// writes nothing into the screen's document.
class TNScreenParams : public NParamPanel
{
    Q_OBJECT

public:
    TNScreenParams(NEditorHost& host, QWidget* parent = nullptr);

    // Runs in full every time: the summary is rewritten with the captions.
    void ReplaceLanguage() override;
    void LoadScreen(NFile& screen) override;
    void ShowScreenSettings(const NFile& screen) override;
    void Forget(const NFile& screen) override;

    // Rewrites the summary and, when the model's picture exists, the picture.
    void ShowScreenInfo();
    NFile* Screen() const { return m_screen; }

    // Where the card picture of model `modelName` is looked for.
    static QString CardImagePath(const QString& modelName);

    QGroupBox* AdvPanel1 = nullptr;
    QLabel* BasicLabel = nullptr;
    QLabel* CardImage = nullptr;

private:
    QString Text(const QString& key) const;

    NEditorHost& m_host;
    NFile* m_screen = nullptr;
};
