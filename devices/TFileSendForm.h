#pragma once

#include "WinColor.h"

#include <QDialog>
#include <QTimer>

class NCommBox;
class NFile;
class NLanguage;
class QListWidget;
class QProgressBar;
class QPushButton;

// Sends the programs of one screen over the serial line, one program packet
// (command 'A') at a time, each only after the controller confirmed the one
// before. The program list shows each program as the last send left it:
// blue until the controller confirmed it, then green, red when skipped; the
// feedback list keeps every report. While the form exists it is the serial
// box's dialog: its status and progress writers receive the box's reports.
class TFileSendForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int StepMs = 300;

    TFileSendForm(QWidget* owner, NFile& file, NCommBox& commBox, const NLanguage& language);
    ~TFileSendForm() override;

    // The program the walk is at (the timer's tag) and whether the next one
    // may be handed over.
    int ProgramIndex() const { return m_index; }
    bool Ready() const { return m_ready; }

    QListWidget* ProgList = nullptr;
    QListWidget* Feedback = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* AdvGlowButton1 = nullptr;
    QTimer Timer1;

public slots:
    void FormShow();
    void AdvGlowButton1Click();
    void Timer1Timer();
    void FormClose();

public:
    void done(int result) override;

protected:
    // Network replies addressed to this form become feedback lines.
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void StatusWriter(const QString& text, WinColor colour);
    void NetProgress(int value, int flag);
    void MarkProgram(int index, WinColor colour);
    void AppendFeedback(const QString& line);

    NFile& m_file;
    NCommBox& m_commBox;
    const NLanguage& m_language;
    int m_index = 0;
    bool m_ready = false;
    bool m_sinksInstalled = false;
};
