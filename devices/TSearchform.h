#pragma once

#include "WinColor.h"

#include <QDialog>
#include <QTimer>

#include <functional>

class NCommBox;
class NLanguage;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

// Runs the baud-rate detection on every serial port of the PC in turn,
// allowing each port SearchInterval before moving on. The ports on which a
// controller answered are listed with their rate. Created once at start-up.
class TSearchform : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DefaultInterval = 3000;

    TSearchform(QWidget* owner, NCommBox& commBox, const NLanguage& language);

    // Tests shorten the wait per port.
    void SetSearchInterval(int ms) { m_interval = ms; }
    // Ports on which a controller answered, as "port  rate".
    QStringList Found() const { return m_found; }
    bool Searching() const { return SearchTimer.isActive(); }

    // Refreshes the main window's communication status after closing.
    std::function<void()> UpdateCommStatus;

    QPushButton* SearchCard = nullptr;
    QLabel* SearchLabel = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* cancelButton = nullptr;
    QGroupBox* CardInfoList = nullptr;
    QLabel* cardInfo = nullptr;
    QTimer SearchTimer;

public slots:
    void FormShow();
    void FormClose();
    void SearchCardClick();

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SearchNextPort();
    void OnSearchLog(const QString& text, WinColor colour);

    NCommBox& m_commBox;
    const NLanguage& m_language;
    QStringList m_ports;
    int m_next = 0;
    int m_interval = DefaultInterval;
    QStringList m_found;
};
