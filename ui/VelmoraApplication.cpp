#include "VelmoraApplication.h"

#include <exception>

#include "MessageService.h"
#include "UiLog.h"

VelmoraApplication::VelmoraApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Velmora2012"));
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
