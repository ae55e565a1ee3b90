#include "VelmoraApplication.h"

#include <QFontDatabase>

#include <exception>

#include "MessageService.h"
#include "UiLog.h"

VelmoraApplication::VelmoraApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Velmora2012"));
    // Reading the system's font list is a good part of the start-up and
    // needs no window: the font database is safe from any thread, and the
    // first window waits for the list only if it asks for a font before the
    // list is complete.
    m_fontsListed = std::async(std::launch::async, [] { QFontDatabase::families(); });
}

// The list is read into the application's font database, which must outlive
// the reading.
VelmoraApplication::~VelmoraApplication()
{
    m_fontsListed.wait();
}

bool VelmoraApplication::notify(QObject* receiver, QEvent* event)
{
    return guarded([&] { return QApplication::notify(receiver, event); });
}

bool VelmoraApplication::guarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::exception& e) {
        showException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showException(QString());
    }
    return false;
}

void VelmoraApplication::showException(const QString& message)
{
    qCWarning(lcUi) << "exception reached the event loop:" << message;
    MessageService::instance().show(activeWindow(), applicationName(), message, MessageService::Kind::Error);
}
