#pragma once

#include <QWidget>

class QLabel;

// Stands in the parameter area for a parameter panel that this build does
// not have yet, and says so instead of showing controls that do nothing.
class NPendingPanel : public QWidget
{
    Q_OBJECT

public:
    explicit NPendingPanel(const QString& panelName, QWidget* parent = nullptr);

    void ReplaceLanguage();
    QString PanelName() const { return m_panelName; }

private:
    QString m_panelName;
    QLabel* m_label;
};
