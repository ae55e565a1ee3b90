#pragma once

#include "DeviceDialog.h"

#include <functional>

class NqzFile;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QIODevice;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTextEdit;
struct NCARDTYPE;
struct ParamReadbackBlock;
struct ScreenParamRecord;

// The wizard for one screen's controller and panel parameters: model, size,
// colour, polarities, scan, mirror, 138 decoder, the controller's timing
// values, speed levels and play mode. It edits the screen's document, sends
// the panel parameters ('G') and speed levels ('M') over the serial line,
// and reads the parameters back from the current screen's controller by
// serial 'g' and network command 4. Values reach the document only when the
// dialog is finished or closed, whichever way it closes; the result is OK
// only after Finish.
class TScreenSettingForm : public DeviceDialog
{
    Q_OBJECT
public:
    // Pages by index.
    enum Page { ModelPage = 0, BasicPage = 1, AdvancedPage = 2, OtherPage = 3 };

    // `screen` is the document being edited; `applySettings` lets the screen
    // follow the stored values (its NFile's ApplyScreenSettings).
    TScreenSettingForm(QWidget* owner, NqzFile& screen, std::function<void()> applySettings,
                       DeviceDialogContext context);
    ~TScreenSettingForm() override;

    void ReplaceLanguage();
    void ShowModelInfo(int model);
    void LoadScreen();
    // The width the model allows at the height and colour as edited.
    int MaxWidth() const;
    // The edits are stored whichever way the dialog closes (Finish, the
    // close box, Escape); only the result tells a new screen whether to stay.
    void SaveScreen() override;

    // The dialog's reports: the serial box's sink and the network replies.
    void OnCommLog(const QString& text, WinColor colour);
    void OnNetLog(const QString& text, WinColor colour, QIODevice* data);
    void WriteStatus(const QString& text, WinColor colour) override;

    // Above the pages.
    QLabel* Feedback = nullptr;
    QPushButton* sReadBack = nullptr;
    QTabWidget* PageControl = nullptr;
    QPushButton* sBasicFinsh = nullptr;
    QPushButton* sModuleFinsh = nullptr;
    QCheckBox* setDef = nullptr;

    // Model page.
    QGroupBox* ModuleGroup = nullptr;
    QComboBox* sModule = nullptr;
    QComboBox* sModule2 = nullptr;
    QRadioButton* BTNGen3 = nullptr;
    QRadioButton* BTNGen2 = nullptr;
    QTextEdit* moduleInfo = nullptr;
    QLabel* CardImage = nullptr;
    QPushButton* sModuleNext = nullptr;

    // Basic page.
    QLineEdit* sWidth = nullptr;
    QLineEdit* sHeight = nullptr;
    QComboBox* sColor = nullptr;
    QComboBox* sDataPola = nullptr;
    QComboBox* sOE = nullptr;
    QComboBox* sScan = nullptr;
    QCheckBox* sUse138 = nullptr;
    QCheckBox* sMirro = nullptr;
    QComboBox* sScreen = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QPushButton* AdvGlowButton1 = nullptr;
    QPushButton* sBasicPrev = nullptr;
    QPushButton* sBasicNext = nullptr;

    // Advanced page.
    QCheckBox* sAdvancedUseDefault = nullptr;
    QComboBox* sDataMirror = nullptr;
    QComboBox* sFrequency = nullptr;
    QSlider* sOEDelay = nullptr;
    QSlider* sOptimize = nullptr;
    QGroupBox* ButtonGroup = nullptr;
    QRadioButton* rbBtnTest = nullptr;
    QRadioButton* rbChangeProgram = nullptr;
    QComboBox* sClkDelay = nullptr;
    QComboBox* sStrDelay = nullptr;
    QPushButton* sAdvancedPrev = nullptr;

    // Other page.
    QLineEdit* DisplayLevel = nullptr;
    QLineEdit* StopLevel = nullptr;
    QLineEdit* ClearSpeed = nullptr;
    QLineEdit* BorderSpeed2 = nullptr;
    QLineEdit* BorderSpeed1 = nullptr;
    QLineEdit* BorderSpeed3 = nullptr;
    QComboBox* PlayMode = nullptr;
    QPushButton* AdvGlowButton2 = nullptr;

public slots:
    void FormShow() override;
    void sReadBackClick();
    void sAdvancedPrevClick();
    void sModuleFinshClick();
    void sAdvancedUseDefaultClick();
    void BTNGen3Click();
    void sModuleClick();
    void sModule2Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void AdvGlowButton1Click();
    void AdvGlowButton2Click();
    void ClearSpeedExit();
    void sWidthExit();
    void sHeightExit();
    void sColorChange();

protected:
    bool event(QEvent* event) override;

private:
    void BuildModelPage();
    void BuildBasicPage();
    void BuildAdvancedPage();
    void BuildOtherPage();
    // A label whose caption ReplaceLanguage sets from `key`.
    QLabel* KeyedLabel(const char* key);
    void Caption(QWidget* widget, const char* key);
    QPushButton* PageButton(int tag);

    // The model's limits, from the row of the model chosen.
    void TakeLimits(const NCARDTYPE* row);
    void ModelChanged(const QComboBox* list);
    void ApplyPreset(int dataPola, bool use138, int colour, int oe, int scan);
    void ApplyHeightRule();
    void ApplyWidthRule();
    ScreenParamRecord RecordFromControls() const;
    void FillFrom(const ScreenParamRecord& record);
    void FillFrom(const ParamReadbackBlock& block);
    void ShowStatus(const QString& text, WinColor colour);

    NqzFile& m_screen;
    std::function<void()> m_applySettings;
    int m_maxPixels = 0;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
    QList<QPair<QWidget*, const char*>> m_captions;
    // What "use default" locks.
    QList<QWidget*> m_advancedControls;
};
