#pragma once

#include <QApplication>

#include <functional>
#include <future>

// The application object. An exception that escapes an event handler is shown
// to the user and the event loop goes on, as the message loop of the original
// platform did; it never crosses into Qt.
class VelmoraApplication : public QApplication
{
public:
    VelmoraApplication(int& argc, char** argv);
    ~VelmoraApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an exception's message through the message service.
    static void showException(const QString& message);
    // Runs `deliver`; an exception it throws is shown and gives false.
    static bool guarded(const std::function<bool()>& deliver);

private:
    // The system's fonts are listed on a worker thread while the first
    // window is built.
    std::future<void> m_fontsListed;
};
