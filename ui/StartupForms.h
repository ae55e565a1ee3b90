#pragma once

#include <QStringList>

#include <memory>

class SerialPortList;
class TDigitalEditorForm;
class TIPSettingForm;
class TMainForm;
class TMultipeSendForm;
class TNAboutForm;
class TNCommSettingForm;
class TNPreviewForm;
class TNTableForm;
class TOperateDigital;
class TSearchform;
class TSysSettingForm;
class TTestForm;
class TcreateBinForm;

// The permanent forms, each reached through its own global from the moment
// it is created until the main window that owns it is destroyed.
extern TSysSettingForm* SysSettingForm;
extern TNCommSettingForm* NCommSettingForm;
extern TNTableForm* NTableForm;
extern TNAboutForm* NAboutForm;
extern TNPreviewForm* NPreviewForm;
extern TMultipeSendForm* MultipeSendForm;
extern TIPSettingForm* IPSettingForm;
extern TTestForm* TestForm;
extern TSearchform* Searchform;
extern TcreateBinForm* createBinForm;
extern TOperateDigital* OperateDigital;
extern TDigitalEditorForm* DigitalEditorForm;

// Creates the thirteen start-up forms in their fixed order, all hidden; the
// main window comes first (its constructor builds the shared objects before
// any other form exists) and owns the others. The others are made when the
// main window has first been painted, before it opens the remembered screens.
class StartupForms
{
public:
    // `serialPorts`: the serial ports present; the system's when none is given.
    static std::unique_ptr<TMainForm> Create(const QStringList& arguments,
                                             std::shared_ptr<const SerialPortList> serialPorts = nullptr);
};
