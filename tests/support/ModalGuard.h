#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

// Keeps modal dialogs from hanging a test program.
//
// A test answers a dialog that its own click opens with onNextModal: the
// action runs once the dialog is showing and, for exec(), its own event loop
// is running, never earlier (a dialog closed before exec() enters its loop
// leaves exec() waiting for ever). Whatever the action does, the dialog is closed when it
// returns, and a dialog the action left open fails the test.
//
// A watchdog closes any modal dialog that stays open longer than the limit,
// and ends the program when the test sits in a nested event loop with no
// dialog to close, naming the last dialog it saw, so a fault costs one failed
// test rather than the whole run.
class ModalGuard : public QObject
{
public:
    using Action = std::function<void(QWidget* dialog)>;

    // Called once by the test main, after the application exists.
    static void install();
    static ModalGuard& instance();

    void onNextModal(Action act);

    // The watchdog's limit; VELMORA_TEST_MODAL_SECONDS overrides the 20 s.
    static int limitMs();
    // "TScreenSettingForm \"Screen settings\"": how failures name a dialog.
    static QString describe(const QWidget* dialog);

    // A new test starts: forgets what the last one left behind.
    void startTest();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ModalGuard();
    void tick();
    bool loopRunsFor(QWidget* modal) const;
    void runAction(QWidget* modal, const Action& act);
    void watch(QWidget* modal);
    static void closeDialog(QWidget* dialog);

    QTimer m_timer;
    std::deque<Action> m_pending;
    // The event-loop depth at which each modal dialog was shown: its own
    // exec() loop runs one level deeper.
    QHash<const QObject*, int> m_shownAtLevel;
    QPointer<QWidget> m_watched;
    QElapsedTimer m_watchedFor;
    QString m_lastSeen;
    int m_testLevel = 0;
    QElapsedTimer m_nestedFor;
};

// Runs `act` on the next modal dialog (see ModalGuard).
void onNextModal(ModalGuard::Action act);
