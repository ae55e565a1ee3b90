#pragma once

#include "NParamPanel.h"

class QLabel;

// Stands in the parameter area for a parameter panel that this build does
// not have yet, and says so instead of showing controls that do nothing.
class NPendingPanel : public NParamPanel
{
    Q_OBJECT

public:
    explicit NPendingPanel(const QString& panelName, QWidget* parent = nullptr);

    void ReplaceLanguage() override;
    QString PanelName() const { return m_panelName; }

private:
    QString m_panelName;
    QLabel* m_label;
};
