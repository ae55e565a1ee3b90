#pragma once

#include "DeviceDialog.h"

#include <functional>
#include <optional>

class QProgressBar;
class QPushButton;
class QTextEdit;

// Asks the current screen's controller for its firmware version and
// manufacture date, and sends it a new firmware file or font data over the
// serial line, block by block with progress. Every report is appended as a
// coloured line of the status area. Created for one use.
class TUpdateFirmwareForm : public DeviceDialog
{
    Q_OBJECT
public:
    // The open-file dialog of the main window: the path chosen under
    // `filter`, or an empty text when the user cancelled.
    using FileChooser = std::function<QString(const QString& filter)>;

    static constexpr const char* FileFilter = "bin ( *.bin )|*.bin";

    TUpdateFirmwareForm(QWidget* owner, DeviceDialogContext context, FileChooser chooseFile);

    void WriteStatus(const QString& text, WinColor colour) override;
    // Appends `text` as a new line of the status area in `colour`.
    void AddStatusLine(const QString& text, WinColor colour);
    // A block the serial box is sending: the bar's position.
    void OnCommProgress(int value, int blockSize);
    // Flag 0: `value` is the new maximum; any other flag: the position.
    void OnNetProgress(int value, int flag);

    QPushButton* getVersion = nullptr;
    QPushButton* updateFirmware = nullptr;
    QPushButton* AdvGlowButton3 = nullptr;
    QTextEdit* Feedback = nullptr;
    QProgressBar* updateProgress = nullptr;

public slots:
    void getVersionClick();
    void updateFirmwareClick();
    void AdvGlowButton3Click();
    void FeedbackDblClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chosen file's bytes, when the current screen is reached by the
    // serial line and the user chose a readable file.
    std::optional<QByteArray> ChooseSerialFile();
    void ShowBlockCount(int count);
    void SetProgressMaximum(int count);

    FileChooser m_chooseFile;
    int m_lastBlock = 0;
};
