#include "AppStartup.h"

#include <QApplication>

#include <exception>

#include "MessageService.h"
#include "SingleInstance.h"
#include "StartupForms.h"
#include "TMainForm.h"
#include "VelmoraApplication.h"

int AppStartup::Run(const QStringList& arguments, const QString& lockFolder)
{
    SingleInstance instance(lockFolder);
    if (!instance.acquire()) {
        MessageService::instance().show(nullptr, QApplication::applicationName(), SingleInstance::refusalText(),
                                        MessageService::Kind::Information);
        return 0;
    }
    try {
        const std::unique_ptr<TMainForm> mainForm = StartupForms::Create(arguments);
        mainForm->show();
        QApplication::exec();
    } catch (const std::exception& e) {
        VelmoraApplication::showException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        VelmoraApplication::showException(QString());
    }
    return 0;
}
