#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

#include "MessageService.h"
#include "ModalGuard.h"
#include "TempAppFolder.h"
#include "TestWait.h"
#include "TestWait.h"

class SerialPortList;
class TMainForm;

// Records every message box instead of showing it, and answers questions
// with the next queued answer (OK when none is queued) and input boxes with
// the next queued input (nothing for Cancel; OK on the offered value when
// none is queued).
class RecordingMessages : public MessageService
{
public:
    struct Box {
        QString caption;
        QString text;
        Kind kind;
        bool question;
    };

    RecordingMessages() { MessageService::install(this); }
    ~RecordingMessages() override { MessageService::install(nullptr); }

    void show(QWidget*, const QString& caption, const QString& text, Kind kind) override
    {
        boxes.append({caption, text, kind, false});
    }
    bool confirm(QWidget*, const QString& caption, const QString& text) override
    {
        boxes.append({caption, text, Kind::Information, true});
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    std::optional<QString> ask(QWidget*, const QString& caption, const QString& prompt, const QString& value) override
    {
        boxes.append({caption, prompt, Kind::Information, true});
        offered.append(value);
        return inputs.isEmpty() ? std::optional<QString>(value) : inputs.takeFirst();
    }

    QList<Box> boxes;
    QList<bool> answers;
    QList<std::optional<QString>> inputs;
    QStringList offered; // the value each input box showed
};

// Language files with the keys the tests look at, in two languages.
void writeLanguageFiles(const QString& appFolder);
// The nine language files the program ships, from `sourceFolder`, where the
// program reads them.
void copyShippedLanguageFiles(const QString& sourceFolder, const QString& appFolder);
// A "config.xml" that starts the program in `language`, with a serial port
// that does not exist, so no test opens a real one.
void writeConfig(const QString& appFolder, int language, bool usePassword = true,
                 const QStringList& openFiles = {});
// Makes the "config.xml" written by writeConfig name the serial port `port`,
// and the baud rate `baudrate` when it is not 0.
void useSerialPort(const QString& appFolder, const QString& port, int baudrate = 0);

// Lets queued events run until `done` holds or the wait limit passes.
bool waitFor(const std::function<bool()>& done);
// Whether a tip shown at `tip` (screen coordinates) is beside `near`: just
// below it or just above it, overlapping it across.
bool shownBeside(const QRect& tip, const QRect& near);
// A widget's rectangle in screen coordinates.
QRect onScreen(const QWidget& widget);
// Runs the program as its main does, its lock file in `lockFolder`, and ends
// it when it goes on past `limitMs`. True when it ended by itself.
bool runProgram(const QString& lockFolder, int limitMs = kWaitLimitMs);
// Accepts the screen settings dialog of a new screen.
void acceptScreenSettings();
// Opens the main window's serial line on `port` at 57600 baud; false when it
// is not open within the wait limit.
bool openSerialLine(TMainForm& window, const QString& port);
// Answers the password prompt with `code`, then OK, then runs `after`.
void answerPassword(const QString& code, std::function<void()> after = {});

// A main window with its start-up forms in a private application folder.
struct AppWindow {
    // `serialPorts`: the serial ports present; the system's when none is given.
    explicit AppWindow(const QStringList& arguments = {}, std::shared_ptr<const SerialPortList> serialPorts = nullptr);
    ~AppWindow();
    // Shows the window and waits for its first-show work.
    void show();
    // Shows the window and cancels the new screen its start-up offers, waiting
    // until it has been offered.
    void showCancellingNewScreen();
    TMainForm* operator->() const { return window.get(); }
    std::unique_ptr<TMainForm> window;
};
