#include "AppStartup.h"

#include <QApplication>
#include <QLocale>

#include <exception>

#include "LateThreads.h"
#include "MessageService.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "SingleInstance.h"
#include "StartupForms.h"
#include "TMainForm.h"
#include "TNPreviewForm.h"
#include "VelmoraApplication.h"

namespace {

// Preview threads left to end on their own get one last, bounded wait
// however the run ends, so that none of them runs after main has returned.
struct LateThreadsWait
{
    ~LateThreadsWait() { LateThreads::Program().WaitFor(TNPreviewForm::StopLimit); }
};

} // namespace

int AppStartup::Run(const QStringList& arguments, const QString& lockFolder)
{
    SingleInstance instance(lockFolder);
    LateThreadsWait lateThreads;
    switch (instance.acquire()) {
    case SingleInstance::Outcome::Acquired:
        break;
    case SingleInstance::Outcome::Running:
        MessageService::instance().show(nullptr, QApplication::applicationName(), SingleInstance::refusalText(),
                                        MessageService::Kind::Information);
        return 0;
    case SingleInstance::Outcome::Failed:
        ShowLockFailure(instance);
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

// No settings are read yet (another copy may be writing them), so the text
// is in the language the system's locale picks.
void AppStartup::ShowLockFailure(const SingleInstance& instance)
{
    const NLanguage language(NSetting::LanguageForLocale(QLocale::system()));
    MessageService::instance().show(nullptr, QApplication::applicationName(),
                                    language.GetParam(QStringLiteral("LockFileNotCreated")) + QLatin1Char('\n')
                                        + instance.lockPath() + QLatin1Char('\n') + instance.FailureReason(),
                                    MessageService::Kind::Error);
}
