/*
 * Builds the main window at once and the twelve other forms later, when the window calls its
 * CreateStartupForms callback. Each form is stored in a global that is cleared again when the form
 * is destroyed. The helpers give the forms what they need of the main window as callbacks, which
 * hold a pointer or reference to it and must not be called after it is gone. The creation order
 * matters, as a later form can take an earlier one as an argument.
 */
#include "StartupForms.h"

#include <QFileDialog>
#include <QPointer>

#include "MessageService.h"
#include "NControl.h"
#include "NFile.h"
#include "NetToolContext.h"
#include "TDigitalEditorForm.h"
#include "TEthSettingForm.h"
#include "TIPSettingForm.h"
#include "TMainForm.h"
#include "TMultipeSendForm.h"
#include "TNAboutForm.h"
#include "TNCommSettingForm.h"
#include "TNPreviewForm.h"
#include "TNTableForm.h"
#include "TOperateDigital.h"
#include "TSearchform.h"
#include "TSysSettingForm.h"
#include "TTestForm.h"
#include "TcreateBinForm.h"

TSysSettingForm* SysSettingForm = nullptr;
TNCommSettingForm* NCommSettingForm = nullptr;
TNTableForm* NTableForm = nullptr;
TNAboutForm* NAboutForm = nullptr;
TNPreviewForm* NPreviewForm = nullptr;
TMultipeSendForm* MultipeSendForm = nullptr;
TIPSettingForm* IPSettingForm = nullptr;
TTestForm* TestForm = nullptr;
TSearchform* Searchform = nullptr;
TcreateBinForm* createBinForm = nullptr;
TOperateDigital* OperateDigital = nullptr;
TDigitalEditorForm* DigitalEditorForm = nullptr;

namespace {

// Sets `global` to a new form owned by the main window, and back to null when
// that form is destroyed, so no global ever names a freed form.
template<typename Form, typename... Args>
void create(Form*& global, TMainForm& owner, Args&&... args)
{
    // Meant for one call per global: if a second form replaced a living first one, destroying the
    // first would set the global to null although the second still exists.
    global = new Form(&owner, std::forward<Args>(args)...);
    QObject::connect(global, &QObject::destroyed, [&global] { global = nullptr; });
}

// Message boxes through the one message service.
FormNotices boxNotices()
{
    FormNotices notices;
    notices.message = [](QWidget* parent, const QString& caption, const QString& text, bool error) {
        MessageService::instance().show(parent, caption, text,
                                        error ? MessageService::Kind::Error : MessageService::Kind::Information);
    };
    return notices;
}

// What the network address tools need of the main window.
NetToolContext netTools(TMainForm& window)
{
    NetToolContext context(window.Language());
    context.netHost = window.DeviceContext().netHost;
    // The list is collected at each call, so it holds the screens open at that moment, and is
    // empty while there is no control.
    context.openScreens = [&window] {
        QList<NqzFile*> screens;
        if (const NControl* control = window.Control()) {
            for (int i = 0; i < control->GetFileCount(); ++i)
                screens << &control->GetFile(i)->Document();
        }
        return screens;
    };
    context.notices = boxNotices();
    return context;
}

// The main window's open-file dialog under a "description|pattern" filter.
TcreateBinForm::FileChooser openFileChooser(TMainForm& window)
{
    return [&window](const QString& filter) {
        QFileDialog* dialog = window.OpenDialog();
        // For "Bin (*.bin)|*.bin" the dialog gets "Bin (*.bin)". Qt reads the pattern from the
        // parentheses, so the description has to contain it.
        dialog->setNameFilter(filter.section(QLatin1Char('|'), 0, 0));
        // A cancelled dialog is reported as an empty path.
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return QString();
        return dialog->selectedFiles().constFirst();
    };
}

// The twelve forms after the main window, in their fixed order.
void createOthers(TMainForm* main)
{
    create(SysSettingForm, *main, main->Settings(), main->Language());
    // The box is dereferenced here, as the control and data thread are further down, so the main
    // window must have built them before it runs the callback.
    create(NCommSettingForm, *main, *main->CommBox(), main->Settings(), main->Language(),
           main->DeviceContext().currentScreen);
    // The pointer is captured by value, because the parameter is gone once this function returns
    // while the form keeps the callback.
    NCommSettingForm->UpdateCommStatus = [window = main] { window->UpdateCommStatus(); };
    NCommSettingForm->EthSettingDialog = [window = main](NETHERNETTYPE& ethernet) {
        // The dialog lives on the stack and exec blocks until it is closed. Its context is built
        // anew each time, so it has the language and network host of that moment.
        TEthSettingForm form(ethernet, NCommSettingForm, netTools(*window));
        form.exec();
    };
    create(NTableForm, *main, main->Language());
    create(NAboutForm, *main, main->Language());
    create(NPreviewForm, *main, main->Language());
    create(MultipeSendForm, *main, *main->Control(), main->Settings(), main->Language(),
           *main->DataThread(), main->NetHost());
    create(IPSettingForm, *main, netTools(*main));
    create(TestForm, *main, main->DeviceContext());
    create(Searchform, *main, *main->CommBox(), main->Language());
    Searchform->UpdateCommStatus = [window = main] { window->UpdateCommStatus(); };
    create(createBinForm, *main, main->Language(), openFileChooser(*main), boxNotices());
    create(OperateDigital, *main, main->DeviceContext());
    // Takes the form created just before it by reference, so the two lines cannot be swapped.
    create(DigitalEditorForm, *main, *OperateDigital, main->Language(), main->DeviceContext().now);
    OperateDigital->EditGroup = [](const DigitalGroup& group) {
        // The editor is looked up at each call, since it does not exist yet when the callback is
        // set on every start, and the call does nothing once it is destroyed.
        if (DigitalEditorForm)
            DigitalEditorForm->Edit(group);
    };
}

} // namespace

std::unique_ptr<TMainForm> StartupForms::Create(const QStringList& arguments,
                                                std::shared_ptr<const SerialPortList> serialPorts)
{
    auto main = std::make_unique<TMainForm>(arguments, std::move(serialPorts));
    // A plain pointer is enough, as the callback is stored in the very window it points to. Until
    // the window calls it, the other globals stay null.
    main->CreateStartupForms = [window = main.get()] { createOthers(window); };
    return main;
}
