/*
 * Drives modal dialogs from a 10 ms timer, which also fires inside a dialog's own event loop while
 * the test's call is blocked there. Each tick either hands the visible modal dialog to the oldest
 * queued action or lets the watchdog measure how long things have stood still. An event filter on
 * the application notes the loop depth at which dialogs are shown, which tells whether exec() has
 * entered its loop yet. A test listener clears the queue and takes the base depth at each test's
 * start; install() must come before any use of instance().
 */
#include "ModalGuard.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

constexpr int kTickMs = 10;

int loopLevel()
{
    return int(QThread::currentThread()->loopLevel());
}

// Counts failed assertions of the running test, fatal or not; outside a test it is 0.
int failuresSoFar()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return 0;
    int failures = 0;
    for (int i = 0; i < test->result()->total_part_count(); ++i)
        failures += test->result()->GetTestPartResult(i).failed() ? 1 : 0;
    return failures;
}

class ModalGuardListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { ModalGuard::instance().startTest(); }
};

ModalGuard* s_guard = nullptr;

} // namespace

void ModalGuard::install()
{
    if (s_guard)
        return;
    s_guard = new ModalGuard;
    s_guard->setParent(qApp);
    // A filter on the application object sees the events of its widgets before they do.
    qApp->installEventFilter(s_guard);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModalGuardListener);
}

ModalGuard& ModalGuard::instance()
{
    Q_ASSERT_X(s_guard, "ModalGuard", "the test main installs the guard");
    return *s_guard;
}

ModalGuard::ModalGuard()
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &ModalGuard::tick);
    m_timer.start();
}

int ModalGuard::limitMs()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VELMORA_TEST_MODAL_SECONDS", &ok);
    // Unset, not a number, zero or negative all fall back to 20 s; "5" gives 5000 ms.
    return (ok && seconds > 0 ? seconds : 20) * 1000;
}

QString ModalGuard::describe(const QWidget* dialog)
{
    if (!dialog)
        return QStringLiteral("(none)");
    QString name = QString::fromLatin1(dialog->metaObject()->className());
    if (!dialog->objectName().isEmpty())
        name += QLatin1Char(' ') + dialog->objectName();
    if (!dialog->windowTitle().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(dialog->windowTitle());
    return name;
}

void ModalGuard::startTest()
{
    // An action the last test never used must not fall on a dialog of this one.
    m_pending.clear();
    m_testLevel = loopLevel();
    m_nestedFor.invalidate();
    m_lastSeen.clear();
}

void ModalGuard::onNextModal(Action act)
{
    m_pending.push_back(std::move(act));
}

bool ModalGuard::eventFilter(QObject* watched, QEvent* event)
{
    // exec() shows the dialog before it enters its loop, so the depth stored here is the caller's:
    // shown at 0, its loop runs at 1.
    if (event->type() == QEvent::Show) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && widget->isModal())
            m_shownAtLevel.insert(watched, loopLevel());
    } else if (event->type() == QEvent::Hide) {
        m_shownAtLevel.remove(watched);
    }
    // The filter only observes; the event goes on to its receiver.
    return false;
}

bool ModalGuard::loopRunsFor(QWidget* modal) const
{
    // A dialog shown with open() is window-modal and has no loop of its own:
    // closing it early loses nothing.
    if (modal->windowModality() == Qt::WindowModal)
        return true;
    const auto shown = m_shownAtLevel.constFind(modal);
    // A dialog with no recorded depth counts as not ready, and its action stays queued.
    return shown != m_shownAtLevel.constEnd() && loopLevel() > *shown;
}

void ModalGuard::tick()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !modal->isVisible())
        modal = nullptr;
    if (modal && !m_pending.empty() && loopRunsFor(modal)) {
        // Taken off the queue before it runs, so an action serves one dialog only and may itself
        // queue further ones.
        const Action act = std::move(m_pending.front());
        m_pending.pop_front();
        runAction(modal, act);
        return;
    }
    watch(modal);
}

void ModalGuard::runAction(QWidget* modal, const Action& act)
{
    // The action may delete the dialog: the QPointer then turns null, and the name copied
    // beforehand still serves the messages.
    const QPointer<QWidget> dialog = modal;
    const QString name = describe(modal);
    m_lastSeen = name;
    // Compared afterwards, so failures from earlier in the test are not blamed on the action.
    const int failuresBefore = failuresSoFar();
    // An exception must not travel up through Qt's event loop, so it becomes a test failure here,
    // which also raises the count.
    try {
        act(modal);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the action for " << name.toStdString() << " threw: " << e.what();
    } catch (...) {
        ADD_FAILURE() << "the action for " << name.toStdString() << " threw";
    }
    if (!dialog || !dialog->isVisible())
        return;
    if (failuresSoFar() > failuresBefore)
        ADD_FAILURE() << "closed " << name.toStdString() << " after its action failed";
    else
        ADD_FAILURE() << "the action left " << name.toStdString() << " open; closed it";
    closeDialog(dialog);
}

// Closes a dialog that has stayed open too long, and ends a test that sits in
// a nested event loop which nothing is left to end.
void ModalGuard::watch(QWidget* modal)
{
    // Another dialog, or none, restarts the clock. A deleted dialog reads as null here, so a new
    // one at the same address is not taken for it.
    if (modal != m_watched) {
        m_watched = modal;
        m_watchedFor.start();
        if (modal)
            m_lastSeen = describe(modal);
    }
    if (modal && m_watchedFor.elapsed() > limitMs()) {
        ADD_FAILURE() << describe(modal).toStdString() << " was still open after " << limitMs() / 1000
                      << " s; closed it";
        closeDialog(modal);
        return;
    }
    // An open dialog has its own clock above, and at the test's base depth nothing is nested;
    // either way the nested wait starts over.
    if (modal || loopLevel() <= m_testLevel) {
        m_nestedFor.invalidate();
        return;
    }
    // Started once and left running, so it measures one unbroken stretch.
    if (!m_nestedFor.isValid())
        m_nestedFor.start();
    if (m_nestedFor.elapsed() > limitMs()) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::fprintf(stderr,
                     "[  FAILED  ] %s.%s: waited %d s in an event loop that nothing ends (last modal dialog: %s)\n",
                     test ? test->test_suite_name() : "?", test ? test->name() : "?", limitMs() / 1000,
                     m_lastSeen.isEmpty() ? "none" : qPrintable(m_lastSeen));
        std::fflush(stderr);
        // Nothing here can make the blocked loop return, so the process ends with a failure code.
        // _Exit runs no destructors or exit handlers, hence the flush before it.
        std::_Exit(EXIT_FAILURE);
    }
}

void ModalGuard::closeDialog(QWidget* dialog)
{
    // reject() makes exec() return as if the user had cancelled; a modal widget that is no QDialog
    // can only be closed.
    if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
    else
        dialog->close();
}

void onNextModal(ModalGuard::Action act)
{
    ModalGuard::instance().onNextModal(std::move(act));
}
