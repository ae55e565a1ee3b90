/*
 * Edits the parameters of one screen on tabbed pages and exchanges them with the controller. The
 * constructor builds the pages and notes each caption with its language key; FormShow fills texts
 * and lists and then copies the document into the controls, and SaveScreen copies them back after
 * applying the size and level rules. Between those two the controls hold the working values, while
 * the pixel, width and height limits come from the document or from the model chosen last.
 * Parameters read back arrive through OnCommLog or OnNetLog and change the controls only, so the
 * document keeps its values until SaveScreen.
 */
#include "TScreenSettingForm.h"

#include "AppFolder.h"
#include "CaptionRoom.h"
#include "HandleCommMessage.h"
#include "LanguageList.h"
#include "NCARDTYPE.h"
#include "NCommBox.h"
#include "NLanguage.h"
#include "NqzFile.h"
#include "ParamReadbackBlock.h"
#include "ScreenParamRecord.h"
#include "ScreenRequest.h"
#include "StatusLine.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIODevice>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The model table splits into the earlier models (first nine rows) and the
// current ones.
constexpr int EarlierModelRows = 9;
// Models from this identifier on belong to the current generation.
constexpr int FirstCurrentModel = 9;

// The range that ClearSpeedExit enforces on the six speed and time levels of the last page.
constexpr int LevelMin = 1;
constexpr int LevelMax = 30;
// LoadScreen compares the document with these two values to recognise default settings, and
// sAdvancedUseDefaultClick restores them, so both uses have to share the constants.
constexpr int DefaultGhosting = 50;
constexpr int DefaultOptimize = 3;

// An empty edit or a lone minus sign gives 0, which the size and level rules then raise to their
// minimum.
int ToInt(const QLineEdit* edit)
{
    return edit->text().toInt();
}

// The item of `box` whose identifier is `id` becomes the selection; a box
// without such an item keeps its selection.
void SelectId(QComboBox* box, int id)
{
    const int index = box->findData(id);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// Positions outside the list keep the selection rather than leaving none.
void SelectIndex(QComboBox* box, int index)
{
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

// Without a selection the result is 0, the same as for an item whose identifier is 0. Where the
// difference matters, as for the model, callers look at currentIndex first.
int SelectedId(const QComboBox* box)
{
    return box->currentData().toInt();
}

QLineEdit* NumberEdit(QWidget* parent, const char* name, const QString& pattern, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    // The pattern has to accept empty text. QLineEdit reports editingFinished only for acceptable
    // input, so an emptied edit would otherwise never reach the rule that puts a valid number
    // back. The edit owns the validator.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    return edit;
}

QComboBox* ListBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

// A line edit that loses the focus while the children are torn down still
// reports "editing finished", after this part of the dialog is gone.
TScreenSettingForm::~TScreenSettingForm()
{
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        disconnect(edit, nullptr, this, nullptr);
}

TScreenSettingForm::TScreenSettingForm(QWidget* owner, NqzFile& screen, std::function<void()> applySettings,
                                       DeviceDialogContext context)
    : DeviceDialog(owner, std::move(context)), m_screen(screen), m_applySettings(std::move(applySettings))
{
    setObjectName(QStringLiteral("TScreenSettingForm"));

    Feedback = new QLabel(this);
    Feedback->setObjectName(QStringLiteral("Feedback"));
    Feedback->setAlignment(Qt::AlignCenter);
    sReadBack = new QPushButton(this);
    sReadBack->setObjectName(QStringLiteral("sReadBack"));
    Caption(sReadBack, "Readback");
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // Each page takes its tab index from the order in which it is added, and the page constants
    // are used as those indexes, so these calls can't be reordered on their own.
    BuildModelPage();
    BuildBasicPage();
    BuildAdvancedPage();
    BuildOtherPage();
    // The advanced page keeps its values but is never shown to the user.
    PageControl->setTabVisible(AdvancedPage, false);

    sBasicFinsh = new QPushButton(this);
    sBasicFinsh->setObjectName(QStringLiteral("sBasicFinsh"));
    Caption(sBasicFinsh, "Finish");
    setDef = new QCheckBox(this);
    setDef->setObjectName(QStringLiteral("setDef"));
    setDef->setVisible(false);
    Caption(setDef, "SaveToDefaultSetting");

    auto* top = new QHBoxLayout;
    top->addWidget(Feedback, 1);
    top->addWidget(sReadBack);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(sBasicFinsh);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl, 1);
    layout->addLayout(bottom);

    // Enter in an edit applies that edit's rule; it must not press a button.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    connect(sReadBack, &QPushButton::clicked, this, &TScreenSettingForm::sReadBackClick);
    // Both Finish buttons, this one below the tabs and the one on the advanced page, save and
    // close in the same way.
    connect(sBasicFinsh, &QPushButton::clicked, this, &TScreenSettingForm::sModuleFinshClick);
    connect(sModuleFinsh, &QPushButton::clicked, this, &TScreenSettingForm::sModuleFinshClick);

    // Both model lists hold the table's rows; neither has a selection yet.
    sModule->clear();
    sModule2->clear();
    const auto& table = NCARDTYPE::Table();
    for (int row = 0; row < int(table.size()); ++row) {
        // Rows 0 to 8 go to sModule2 and rows from 9 on to sModule. The identifier travels as item
        // data, which is what SelectId searches and SelectedId returns.
        QComboBox* list = row < EarlierModelRows ? sModule2 : sModule;
        list->addItem(QString::fromLatin1(table[row].name), table[row].identifier);
    }
    // A combo box selects its first item as soon as one is added, so the selection has to be taken
    // away again. SaveScreen relies on this: with no model selected it leaves the document's type
    // alone.
    sModule->setCurrentIndex(-1);
    sModule2->setCurrentIndex(-1);
    BTNGen3->setChecked(true);
    // setChecked does not emit clicked, so the slot is called by hand to bring the enabled state
    // of both lists in line with the button.
    BTNGen3Click();
    CaptionRoom::FitLists(this);
}

// Only notes the pair; the text itself is set by ReplaceLanguage, which goes through this list. A
// widget with a translated text has to be registered here or it stays blank.
void TScreenSettingForm::Caption(QWidget* widget, const char* key)
{
    m_captions.append({widget, key});
}

// The dialog is only the label's first parent. The label moves to its page when the layout that
// holds it is installed there.
QLabel* TScreenSettingForm::KeyedLabel(const char* key)
{
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("label_") + QLatin1String(key));
    Caption(label, key);
    return label;
}

// Makes a button that turns to the page given by tag. The target is kept as a property, so one
// slot serves every such button.
QPushButton* TScreenSettingForm::PageButton(int tag)
{
    auto* button = new QPushButton(this);
    button->setProperty("Tag", tag);
    connect(button, &QPushButton::clicked, this, &TScreenSettingForm::sAdvancedPrevClick);
    return button;
}

void TScreenSettingForm::BuildModelPage()
{
    auto* page = new QWidget(PageControl);
    ModuleGroup = new QGroupBox(page);
    Caption(ModuleGroup, "Module");
    sModule = ListBox(ModuleGroup, "sModule");
    sModule2 = ListBox(ModuleGroup, "sModule2");
    sModule2->setVisible(false);
    BTNGen3 = new QRadioButton(ModuleGroup);
    BTNGen3->setObjectName(QStringLiteral("BTNGen3"));
    BTNGen2 = new QRadioButton(ModuleGroup);
    BTNGen2->setObjectName(QStringLiteral("BTNGen2"));
    // The hidden buttons still carry state: LoadScreen and FillFrom tick one of them, and
    // SaveScreen asks BTNGen3 which of the two lists holds the model.
    BTNGen3->setVisible(false);
    BTNGen2->setVisible(false);
    Caption(BTNGen3, "General3");
    Caption(BTNGen2, "General2");
    // The group makes the two exclusive, so code that ticks one need not untick the other.
    auto* generations = new QButtonGroup(this);
    generations->addButton(BTNGen3);
    generations->addButton(BTNGen2);

    moduleInfo = new QTextEdit(page);
    moduleInfo->setObjectName(QStringLiteral("moduleInfo"));
    moduleInfo->setReadOnly(true);
    CardImage = new QLabel(page);
    CardImage->setObjectName(QStringLiteral("CardImage"));
    // This size is also the box into which ShowModelInfo scales the picture.
    CardImage->setMinimumSize(200, 120);
    CardImage->setAlignment(Qt::AlignCenter);
    sModuleNext = PageButton(BasicPage);
    sModuleNext->setObjectName(QStringLiteral("sModuleNext"));
    Caption(sModuleNext, "Next");

    auto* group = new QHBoxLayout(ModuleGroup);
    group->addWidget(sModule, 1);
    group->addWidget(sModule2, 1);
    group->addWidget(BTNGen3);
    group->addWidget(BTNGen2);
    auto* info = new QHBoxLayout;
    info->addWidget(moduleInfo, 1);
    info->addWidget(CardImage);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sModuleNext);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(ModuleGroup);
    layout->addLayout(info, 1);
    layout->addLayout(buttons);
    // The title stays empty until ReplaceLanguage sets it.
    PageControl->addTab(page, QString());

    // activated fires only when the user picks an item, so filling the lists or selecting a model
    // from code does not run the size rules.
    connect(sModule, &QComboBox::activated, this, &TScreenSettingForm::sModuleClick);
    connect(sModule2, &QComboBox::activated, this, &TScreenSettingForm::sModule2Click);
    connect(BTNGen3, &QRadioButton::clicked, this, &TScreenSettingForm::BTNGen3Click);
    connect(BTNGen2, &QRadioButton::clicked, this, &TScreenSettingForm::BTNGen3Click);
}

void TScreenSettingForm::BuildBasicPage()
{
    auto* page = new QWidget(PageControl);
    // Four characters allow at most 9999; the model's own limits are applied later by the width
    // and height rules.
    sWidth = NumberEdit(page, "sWidth", QStringLiteral("[0-9]*"), 4);
    sHeight = NumberEdit(page, "sHeight", QStringLiteral("[0-9]*"), 4);
    sColor = ListBox(page, "sColor");
    sDataPola = ListBox(page, "sDataPola");
    sOE = ListBox(page, "sOE");
    sScan = ListBox(page, "sScan");
    sUse138 = new QCheckBox(page);
    sUse138->setObjectName(QStringLiteral("sUse138"));
    Caption(sUse138, "Use138Decoder");
    // A fixed text that is not registered as a caption, so changing the language leaves it as it
    // is.
    sMirro = new QCheckBox(QStringLiteral("镜像"), page);
    sMirro->setObjectName(QStringLiteral("sMirro"));
    sScreen = ListBox(page, "sScreen");
    sScreen->addItems({QStringLiteral("显示屏1( 08x1,08x2 12x1~12x4 )"), QStringLiteral("显示屏2 (08x3 12x5,12x6)")});
    sScreen->setCurrentIndex(0);

    RadioButton1 = new QRadioButton(QStringLiteral("P10"), page);
    RadioButton2 = new QRadioButton(QStringLiteral("P16"), page);
    RadioButton3 = new QRadioButton(QStringLiteral("P3.75(Φ5)"), page);
    RadioButton4 = new QRadioButton(QStringLiteral("P10(08)"), page);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    AdvGlowButton1 = new QPushButton(QStringLiteral("发送"), page);
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    sBasicPrev = PageButton(ModelPage);
    sBasicPrev->setObjectName(QStringLiteral("sBasicPrev"));
    Caption(sBasicPrev, "Prev");
    sBasicNext = PageButton(AdvancedPage);
    sBasicNext->setObjectName(QStringLiteral("sBasicNext"));
    Caption(sBasicNext, "Next");
    sBasicNext->setVisible(false);

    auto* grid = new QGridLayout;
    grid->addWidget(KeyedLabel("ScreenWidth"), 0, 0);
    grid->addWidget(sWidth, 0, 1);
    grid->addWidget(KeyedLabel("ScreenHeight"), 0, 2);
    grid->addWidget(sHeight, 0, 3);
    grid->addWidget(KeyedLabel("ScreenColor"), 1, 0);
    grid->addWidget(sColor, 1, 1);
    grid->addWidget(KeyedLabel("ScanMode"), 1, 2);
    grid->addWidget(sScan, 1, 3);
    grid->addWidget(KeyedLabel("DataPolarity"), 2, 0);
    grid->addWidget(sDataPola, 2, 1);
    grid->addWidget(KeyedLabel("OEPolarity"), 2, 2);
    grid->addWidget(sOE, 2, 3);
    grid->addWidget(sUse138, 3, 0, 1, 2);
    grid->addWidget(sMirro, 3, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("所属显示屏"), page), 4, 0);
    grid->addWidget(sScreen, 4, 1, 1, 3);
    auto* presets = new QHBoxLayout;
    for (QRadioButton* preset : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        presets->addWidget(preset);
    presets->addStretch(1);
    presets->addWidget(AdvGlowButton1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sBasicPrev);
    buttons->addStretch(1);
    buttons->addWidget(sBasicNext);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addLayout(presets);
    layout->addStretch(1);
    layout->addLayout(buttons);
    PageControl->addTab(page, QString());

    // The rule waits for Enter or for the focus to leave. Applied at each keystroke it would turn
    // the first digit typed into the minimum width.
    connect(sWidth, &QLineEdit::editingFinished, this, &TScreenSettingForm::sWidthExit);
    connect(sHeight, &QLineEdit::editingFinished, this, &TScreenSettingForm::sHeightExit);
    connect(sColor, &QComboBox::activated, this, &TScreenSettingForm::sColorChange);
    connect(RadioButton1, &QRadioButton::clicked, this, &TScreenSettingForm::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TScreenSettingForm::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &TScreenSettingForm::RadioButton3Click);
    connect(RadioButton4, &QRadioButton::clicked, this, &TScreenSettingForm::RadioButton4Click);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TScreenSettingForm::AdvGlowButton1Click);
}

void TScreenSettingForm::BuildAdvancedPage()
{
    auto* page = new QWidget(PageControl);
    sAdvancedUseDefault = new QCheckBox(page);
    sAdvancedUseDefault->setObjectName(QStringLiteral("sAdvancedUseDefault"));
    Caption(sAdvancedUseDefault, "UseDefaultSetting");
    sDataMirror = ListBox(page, "sDataMirror");
    sFrequency = ListBox(page, "sFrequency");
    sOEDelay = new QSlider(Qt::Horizontal, page);
    sOEDelay->setObjectName(QStringLiteral("sOEDelay"));
    // The slider pulls values into its range by itself: a stored 0 shows as 1, and 1 is what
    // SaveScreen then writes.
    sOEDelay->setRange(1, 255);
    sOptimize = new QSlider(Qt::Horizontal, page);
    sOptimize->setObjectName(QStringLiteral("sOptimize"));
    sOptimize->setRange(0, 8);
    ButtonGroup = new QGroupBox(page);
    Caption(ButtonGroup, "ButtonSettings");
    rbBtnTest = new QRadioButton(ButtonGroup);
    rbBtnTest->setObjectName(QStringLiteral("rbBtnTest"));
    Caption(rbBtnTest, "Test");
    rbChangeProgram = new QRadioButton(ButtonGroup);
    rbChangeProgram->setObjectName(QStringLiteral("rbChangeProgram"));
    Caption(rbChangeProgram, "ProgramSwitching");
    rbBtnTest->setChecked(true);
    (new QHBoxLayout(ButtonGroup))->addWidget(rbBtnTest);
    ButtonGroup->layout()->addWidget(rbChangeProgram);
    sClkDelay = ListBox(page, "sClkDelay");
    sStrDelay = ListBox(page, "sStrDelay");
    QLabel* delayLabel = KeyedLabel("SignalDelay");
    // The casts give the list a single element type, which the loop over braces needs. The hidden
    // lists keep their values and are still loaded from the document.
    for (QWidget* hidden : {static_cast<QWidget*>(sClkDelay), static_cast<QWidget*>(sStrDelay),
                            static_cast<QWidget*>(delayLabel)})
        hidden->setVisible(false);
    sAdvancedPrev = PageButton(BasicPage);
    sAdvancedPrev->setObjectName(QStringLiteral("sAdvancedPrev"));
    Caption(sAdvancedPrev, "Prev");
    sModuleFinsh = new QPushButton(page);
    sModuleFinsh->setObjectName(QStringLiteral("sModuleFinsh"));
    Caption(sModuleFinsh, "Finish");

    QLabel* mirrorLabel = KeyedLabel("DataMirror");
    QLabel* frequencyLabel = KeyedLabel("Frequency");
    QLabel* ghostLabel = KeyedLabel("EliminateGhosting");
    QLabel* optimizeLabel = KeyedLabel("SystemOptimize");
    QLabel* speedPrior = KeyedLabel("SpeedPrior");
    QLabel* equilibrium = KeyedLabel("Equilibrium");
    QLabel* luminancePrior = KeyedLabel("LuminancePrior");
    // What sAdvancedUseDefaultClick locks and unlocks. The check box itself stays out, as it could
    // not be unticked once disabled, and so do the Prev and Finish buttons. A new control on this
    // page belongs here if the defaults cover it.
    m_advancedControls = {sDataMirror,  sFrequency,    sOEDelay,   sOptimize,   rbBtnTest,
                          rbChangeProgram, sClkDelay,  sStrDelay,  mirrorLabel, frequencyLabel,
                          ghostLabel,   optimizeLabel, speedPrior, equilibrium, luminancePrior,
                          delayLabel,   ButtonGroup};

    auto* scale = new QHBoxLayout;
    scale->addWidget(speedPrior);
    scale->addStretch(1);
    scale->addWidget(equilibrium);
    scale->addStretch(1);
    scale->addWidget(luminancePrior);
    auto* grid = new QGridLayout;
    grid->addWidget(mirrorLabel, 0, 0);
    grid->addWidget(sDataMirror, 0, 1);
    grid->addWidget(frequencyLabel, 1, 0);
    grid->addWidget(sFrequency, 1, 1);
    grid->addWidget(ghostLabel, 2, 0);
    grid->addWidget(sOEDelay, 2, 1);
    grid->addWidget(optimizeLabel, 3, 0);
    grid->addWidget(sOptimize, 3, 1);
    grid->addLayout(scale, 4, 1);
    grid->addWidget(delayLabel, 5, 0);
    grid->addWidget(sClkDelay, 5, 1);
    grid->addWidget(sStrDelay, 6, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sAdvancedPrev);
    buttons->addStretch(1);
    buttons->addWidget(sModuleFinsh);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sAdvancedUseDefault);
    layout->addLayout(grid);
    layout->addWidget(ButtonGroup);
    layout->addStretch(1);
    layout->addLayout(buttons);
    PageControl->addTab(page, QString());

    connect(sAdvancedUseDefault, &QCheckBox::clicked, this, &TScreenSettingForm::sAdvancedUseDefaultClick);
}

void TScreenSettingForm::BuildOtherPage()
{
    auto* page = new QWidget(PageControl);
    // An optional sign and up to three digits, which is why the edits take four characters.
    // Negative numbers can be typed but are raised to the minimum afterwards.
    const QString level = QStringLiteral("-?[0-9]{0,3}");
    DisplayLevel = NumberEdit(page, "DisplayLevel", level, 4);
    StopLevel = NumberEdit(page, "StopLevel", level, 4);
    ClearSpeed = NumberEdit(page, "ClearSpeed", level, 4);
    BorderSpeed2 = NumberEdit(page, "BorderSpeed2", level, 4);
    BorderSpeed1 = NumberEdit(page, "BorderSpeed1", level, 4);
    BorderSpeed3 = NumberEdit(page, "BorderSpeed3", level, 4);
    PlayMode = ListBox(page, "PlayMode");
    PlayMode->addItems({QStringLiteral("单个循环"), QStringLiteral("顺序循环"), QStringLiteral("随机播放")});
    PlayMode->setCurrentIndex(0);
    AdvGlowButton2 = new QPushButton(QStringLiteral("发送"), page);
    AdvGlowButton2->setObjectName(QStringLiteral("AdvGlowButton2"));

    auto* grid = new QGridLayout;
    const std::pair<const char*, QLineEdit*> levels[] = {
        {"显示速度等级", DisplayLevel}, {"停留时间等级", StopLevel},  {"清屏速度等级", ClearSpeed},
        {"旋转速度等级", BorderSpeed2}, {"单双线速度", BorderSpeed1}, {"边框速度", BorderSpeed3},
    };
    int row = 0;
    for (const auto& [caption, edit] : levels) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), page), row, 0);
        // The row advances after the edit is placed, so caption and edit share a row, and row is 6
        // when the play mode is added below the six levels.
        grid->addWidget(edit, row++, 1);
        connect(edit, &QLineEdit::editingFinished, this, &TScreenSettingForm::ClearSpeedExit);
    }
    grid->addWidget(new QLabel(QStringLiteral("播放模式"), page), row, 0);
    grid->addWidget(PlayMode, row, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AdvGlowButton2);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    PageControl->addTab(page, QStringLiteral("其它设置"));

    connect(AdvGlowButton2, &QPushButton::clicked, this, &TScreenSettingForm::AdvGlowButton2Click);
}

// --- showing and closing ---

void TScreenSettingForm::FormShow()
{
    // The lists have to be filled before LoadScreen, which selects items by identifier and finds
    // nothing in an empty list.
    ReplaceLanguage();
    LoadScreen();
    InstallSinks();
    // The widgets of a page ask for their room only once the page has been
    // shown; each page is shown once here, so the dialog takes the size of
    // its largest page at once and keeps it when the tab changes.
    for (int page = 0; page < PageControl->count(); ++page) {
        if (PageControl->isTabVisible(page))
            PageControl->setCurrentIndex(page);
    }
    PageControl->setCurrentIndex(ModelPage);
}

void TScreenSettingForm::sModuleFinshClick()
{
    // Saving comes before accept so that the document is complete when the caller sees the dialog
    // end.
    SaveScreen();
    accept();
}

void TScreenSettingForm::sAdvancedPrevClick()
{
    // The pressed button says where to go. Called directly, with no sender, the slot does nothing.
    if (const auto* button = qobject_cast<const QPushButton*>(sender()))
        PageControl->setCurrentIndex(button->property("Tag").toInt());
}

bool TScreenSettingForm::event(QEvent* event)
{
    // A message that HandleCommMessage takes ends here. Everything else must reach the base class,
    // which handles painting, input and closing.
    if (HandleCommMessage(m_context.language, event,
                          [this](const QString& text, WinColor colour, QIODevice* data) {
                              OnNetLog(text, colour, data);
                          }))
        return true;
    return DeviceDialog::event(event);
}

// --- language ---

void TScreenSettingForm::ReplaceLanguage()
{
    setWindowTitle(Text("ScreenParametersSetting"));
    // The fourth page was added with a fixed title and is therefore missing from these calls.
    PageControl->setTabText(ModelPage, Text("ModuleSelect"));
    PageControl->setTabText(BasicPage, Text("BasicSetting"));
    PageControl->setTabText(AdvancedPage, Text("AdvancedSetting"));
    // QAbstractButton covers push buttons, check boxes and radio buttons alike. A registered
    // widget of another kind would be passed over without a text.
    for (const auto& [widget, key] : std::as_const(m_captions)) {
        const QString text = Text(key);
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(text);
    }
    const NLanguage& language = m_context.language;
    AssignList(language, sColor, QStringLiteral("color"), 0);
    AssignList(language, sDataPola, QStringLiteral("polarity"), 0);
    AssignList(language, sOE, QStringLiteral("polarity"), 0);
    AssignList(language, sDataMirror, QStringLiteral("mirror"), 0);
    AssignList(language, sScan, QStringLiteral("ScanMode"), 0);
    AssignList(language, sFrequency, QStringLiteral("frequency"), 0);
    AssignList(language, sClkDelay, QStringLiteral("listCtlDelay"), 0);
    AssignList(language, sStrDelay, QStringLiteral("listCtlDelay"), 0);
    CaptionRoom::RefreshPages(this);
}

// --- model ---

void TScreenSettingForm::ShowModelInfo(int model)
{
    // Null for an identifier that is not in the table; the text below then shows 0 for each number
    // and empty pixel ranges, and the picture stays as it was.
    const NCARDTYPE* row = NCARDTYPE::Find(model);
    const NLanguage& language = m_context.language;
    const auto text = [this](const char* key) { return Text(key); };
    // Takes a pointer to the member to print, so that the null check stands in one place for the
    // three numbers.
    const auto number = [row](qint32 NCARDTYPE::*field) { return QString::number(row ? row->*field : 0); };
    const QString single = row ? QString::fromLatin1(row->singleRange) : QString();
    const QString dual = row ? QString::fromLatin1(row->dualRange) : QString();

    QString info = text("MaximumOfRange") + QStringLiteral(" : ") + language.GetListParam(QStringLiteral("color"), 0)
                   + QStringLiteral(" -> ") + single + QStringLiteral(" px    ")
                   + language.GetListParam(QStringLiteral("color"), 1) + QStringLiteral(" -> ") + dual
                   + QStringLiteral(" px\n");
    info += text("MaximumOfRegions") + QStringLiteral(" : ") + number(&NCARDTYPE::maxRegions) + QLatin1Char('\n');
    info += text("MaximumOfWidth") + QStringLiteral(" : ") + number(&NCARDTYPE::maxWidth) + QStringLiteral("    ")
            + text("MaximumOfHeight") + QStringLiteral(" : ") + number(&NCARDTYPE::maxHeight) + QLatin1Char('\n');
    info += text("CommunicationMode") + QStringLiteral(" : ");
    // One bit for each way of communicating. A model with the serial and Ethernet bits set lists
    // those two names, in the order of the table below.
    const quint8 ways = row ? row->ways : 0;
    const std::pair<quint8, const char*> wayKeys[] = {
        {NCARDTYPE::WaySerial, "RS232"}, {NCARDTYPE::WayUsb, "UDisk"}, {NCARDTYPE::WayEthernet, "Ethernet"}};
    for (const auto& [bit, key] : wayKeys)
        if (ways & bit)
            info += text(key) + QStringLiteral("  ");
    moduleInfo->setPlainText(info);

    // A picture that is missing or cannot be read leaves the one shown.
    if (!row || !*row->picture)
        return;
    const QString path = AppFolder::resource(QStringLiteral("Images/") + QString::fromLatin1(row->picture));
    if (path.isEmpty() || !QFile::exists(path))
        return;
    QPixmap picture;
    // The proportions are kept: in a box of 200 by 120, a square picture of 400 by 400 becomes 120
    // by 120.
    if (picture.load(path))
        CardImage->setPixmap(picture.scaled(CardImage->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Sets the three limits that the size rules read. They belong together, so a change of model has
// to replace all of them; without a table row all three become 0.
void TScreenSettingForm::TakeLimits(const NCARDTYPE* row)
{
    m_maxPixels = row ? row->maxPixels : 0;
    m_maxWidth = row ? row->maxWidth : 0;
    m_maxHeight = row ? row->maxHeight : 0;
}

// Handles a model chosen by the user or reported by the controller. The limits are replaced before
// the rules run, and the height is settled before the width because MaxWidth divides the pixel
// count by the height.
void TScreenSettingForm::ModelChanged(const QComboBox* list)
{
    // Without a selection SelectedId would give 0, which would be taken for a model.
    if (list->currentIndex() < 0)
        return;
    const int model = SelectedId(list);
    ShowModelInfo(model);
    TakeLimits(NCARDTYPE::Find(model));
    ApplyHeightRule();
    ApplyWidthRule();
}

void TScreenSettingForm::sModuleClick()
{
    ModelChanged(sModule);
}

void TScreenSettingForm::sModule2Click()
{
    ModelChanged(sModule2);
}

// Leaves only the list of the ticked generation usable. Both model selections stay as they are, so
// switching back finds the earlier choice.
void TScreenSettingForm::BTNGen3Click()
{
    const bool current = BTNGen3->isChecked();
    sModule->setEnabled(current);
    sModule2->setEnabled(!current);
}

// --- document ---

void TScreenSettingForm::LoadScreen()
{
    const NqzFile& doc = m_screen;
    // On loading, the limits come from the document and not from the table. The size rules don't
    // run here, so a stored size shows unchanged until it is edited or saved.
    m_maxPixels = doc.GetCardMaxPixels();
    m_maxWidth = doc.GetCardMaxWidth();
    m_maxHeight = doc.GetCardMaxHeight();
    ShowModelInfo(int(doc.type));

    // Type 9 is looked up in sModule, type 8 in sModule2. If the list has no such type its
    // selection stays as it was.
    if (doc.type >= quint32(FirstCurrentModel)) {
        BTNGen3->setChecked(true);
        BTNGen3Click();
        SelectId(sModule, int(doc.type));
    } else {
        BTNGen2->setChecked(true);
        BTNGen3Click();
        SelectId(sModule2, int(doc.type));
    }

    sWidth->setText(QString::number(doc.width));
    sHeight->setText(QString::number(doc.height));
    SelectId(sDataPola, doc.dataPola ? 1 : 0);
    SelectId(sColor, doc.color ? 1 : 0);
    SelectId(sOE, doc.OEPola ? 1 : 0);
    SelectId(sScan, doc.scanMode);
    SelectId(sFrequency, int(doc.frequency));
    sMirro->setChecked(doc.dataMirror);
    sUse138->setChecked(doc.use138);
    sOEDelay->setValue(int(doc.ghosting));
    sOptimize->setValue(int(doc.optimize));
    SelectIndex(sClkDelay, doc.clkdelay);
    SelectIndex(sStrDelay, doc.strdelay);
    // The order is that of the first six bytes of SpeedSetting, where BorderSpeed2 comes before
    // BorderSpeed1. SaveScreen uses the same order, and the two lists must stay alike.
    const std::array<QLineEdit*, 6> levels = {DisplayLevel, StopLevel, ClearSpeed, BorderSpeed2, BorderSpeed1,
                                              BorderSpeed3};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i]->setText(QString::number(doc.SpeedSetting[i]));
    // The play mode is an ASCII digit counted from 1: '2' selects item 1. Any byte that gives no
    // valid position leaves the selection alone.
    SelectIndex(PlayMode, int(doc.SpeedSetting[6]) - '1');
    (doc.btnSetting != 0 ? rbChangeProgram : rbBtnTest)->setChecked(true);

    // True only when each advanced value equals what the default box would set, so ticking it
    // below locks the controls without changing the document's meaning.
    const bool defaults = !doc.dataMirror && doc.ghosting == quint32(DefaultGhosting) && doc.frequency == 0
                          && doc.optimize == quint32(DefaultOptimize) && doc.btnSetting == 0 && doc.clkdelay == 0
                          && doc.strdelay == 0;
    if (defaults) {
        sAdvancedUseDefault->setChecked(true);
        // Ticking the box from code emits no clicked signal, so the locking is done by a direct
        // call.
        sAdvancedUseDefaultClick();
    }
}

// Moves the controls into the document and then tells the owner. The rules run here once more
// because text set by code, as FillFrom does, raises no editingFinished and has not been through
// them.
void TScreenSettingForm::SaveScreen()
{
    ApplyWidthRule();
    ApplyHeightRule();
    ClearSpeedExit();

    NqzFile& doc = m_screen;
    const QComboBox* models = BTNGen3->isChecked() ? sModule : sModule2;
    // With no model selected the document keeps its type instead of taking 0.
    if (models->currentIndex() >= 0)
        doc.type = quint32(SelectedId(models));
    doc.color = SelectedId(sColor) != 0;
    doc.SetHeight(quint32(ToInt(sHeight)));
    doc.SetWidth(quint32(ToInt(sWidth)));
    doc.optimize = quint32(sOptimize->value());
    doc.dataPola = SelectedId(sDataPola) != 0;
    doc.dataMirror = sMirro->isChecked();
    doc.OEPola = SelectedId(sOE) != 0;
    doc.scanMode = SelectedId(sScan);
    doc.use138 = sUse138->isChecked();
    doc.ghosting = quint32(sOEDelay->value());
    doc.frequency = quint32(SelectedId(sFrequency));
    const std::array<QLineEdit*, 6> levels = {DisplayLevel, StopLevel, ClearSpeed, BorderSpeed2, BorderSpeed1,
                                              BorderSpeed3};
    // ClearSpeedExit has already brought the levels to 1 to 30, so they fit into a byte.
    for (std::size_t i = 0; i < levels.size(); ++i)
        doc.SpeedSetting[i] = quint8(ToInt(levels[i]));
    // The reverse of LoadScreen: item 0 is stored as '1' and item 2 as '3'.
    doc.SpeedSetting[6] = quint8(PlayMode->currentIndex() + '1');
    doc.btnSetting = rbBtnTest->isChecked() ? 0 : 1;
    // The callback is optional and comes last, so that it finds the document with all values
    // stored.
    if (m_applySettings)
        m_applySettings();
}

// --- size rules ---

int TScreenSettingForm::MaxWidth() const
{
    // A height of 0 (an emptied edit) would divide by zero; the pixel count
    // then sets no limit of its own.
    const int divisor = ToInt(sHeight) * (SelectedId(sColor) + 1);
    if (divisor <= 0)
        return m_maxWidth;
    // The width for which the pixel count suffices, rounded down to a multiple of 8. With 4096
    // pixels, height 48 and colour identifier 1 the divisor is 96, which gives 42 and then 40; the
    // model's own width limit still applies if it is smaller.
    int byPixels = m_maxPixels / divisor;
    byPixels -= byPixels % 8;
    return qMin(m_maxWidth, byPixels);
}

// Rounds down to a multiple of 8, then applies the minimum of 16 and last the model's limit, which
// therefore wins if the two conflict. 37 becomes 32; 10 becomes 8 and then 16; an empty edit
// becomes 16.
void TScreenSettingForm::ApplyHeightRule()
{
    int height = ToInt(sHeight);
    height -= height % 8;
    if (height < 16)
        height = 16;
    if (height > m_maxHeight)
        height = m_maxHeight;
    sHeight->setText(QString::number(height));
}

// Works like the height rule with a minimum of 96: 203 becomes 200, while 100 and an empty edit
// become 96. The limit is applied last, so a limit of 64 gives 64 in spite of the minimum.
void TScreenSettingForm::ApplyWidthRule()
{
    int width = ToInt(sWidth);
    width -= width % 8;
    if (width < 96)
        width = 96;
    const int limit = MaxWidth();
    if (width > limit)
        width = limit;
    sWidth->setText(QString::number(width));
}

void TScreenSettingForm::sWidthExit()
{
    ApplyWidthRule();
}

void TScreenSettingForm::sHeightExit()
{
    ApplyHeightRule();
}

// A higher colour identifier leaves fewer pixels for the width: with 4096 pixels and height 32 the
// limit falls from 128 to 64 between identifiers 0 and 1. The width is only ever lowered here;
// going back to the first colour does not restore it.
void TScreenSettingForm::sColorChange()
{
    const int limit = MaxWidth();
    if (ToInt(sWidth) > limit)
        sWidth->setText(QString::number(limit));
}

// Serves all six level edits and checks them all, whichever one was left. 0, -5 and an empty edit
// become 1, and 45 becomes 30; a text already in range is left as typed.
void TScreenSettingForm::ClearSpeedExit()
{
    for (QLineEdit* edit : {DisplayLevel, StopLevel, ClearSpeed, BorderSpeed2, BorderSpeed1, BorderSpeed3}) {
        const int value = ToInt(edit);
        if (value < LevelMin)
            edit->setText(QString::number(LevelMin));
        else if (value > LevelMax)
            edit->setText(QString::number(LevelMax));
    }
}

// --- presets and defaults ---

void TScreenSettingForm::ApplyPreset(int dataPola, bool use138, int colour, int oe, int scan)
{
    // The numbers are list positions and not identifiers, so the presets depend on the order of
    // the items. A negative colour or oe means that the preset leaves that list alone, and a
    // position past the end of a list changes nothing.
    SelectIndex(sDataPola, dataPola);
    sUse138->setChecked(use138);
    if (colour >= 0)
        SelectIndex(sColor, colour);
    if (oe >= 0)
        SelectIndex(sOE, oe);
    SelectIndex(sScan, scan);
}

void TScreenSettingForm::RadioButton1Click()
{
    // First data polarity, decoder on, first colour, second OE polarity and the seventh scan mode.
    ApplyPreset(0, true, 0, 1, 6);
}

void TScreenSettingForm::RadioButton2Click()
{
    ApplyPreset(1, true, 1, 0, 10);
}

void TScreenSettingForm::RadioButton3Click()
{
    // This preset leaves colour and OE polarity as the user has them.
    ApplyPreset(0, true, -1, -1, 0);
}

void TScreenSettingForm::RadioButton4Click()
{
    // The one preset that turns the decoder off.
    ApplyPreset(1, false, 1, 0, 11);
}

// Ticking the box locks the advanced controls and puts them back to their defaults; unticking only
// unlocks them and leaves the values. Disabled controls still take values from code, so locking
// first does no harm.
void TScreenSettingForm::sAdvancedUseDefaultClick()
{
    const bool locked = sAdvancedUseDefault->isChecked();
    for (QWidget* control : std::as_const(m_advancedControls))
        control->setEnabled(!locked);
    if (!locked)
        return;
    // Zero is an identifier here, not a position; a list without such an item keeps its selection.
    for (QComboBox* list : {sDataMirror, sFrequency, sClkDelay, sStrDelay})
        SelectId(list, 0);
    sOEDelay->setValue(DefaultGhosting);
    sOptimize->setValue(DefaultOptimize);
}

// --- the controller ---

ScreenParamRecord TScreenSettingForm::RecordFromControls() const
{
    ScreenParamRecord record;
    record.width = ToInt(sWidth);
    record.height = ToInt(sHeight);
    // Colour and both polarities go into the record as list positions, the scan mode as its
    // identifier. The FillFrom for this record has to read them in the same way.
    record.colourIndex = sColor->currentIndex();
    record.dataPolarityIndex = sDataPola->currentIndex();
    record.oePolarityIndex = sOE->currentIndex();
    record.scanMode = std::uint8_t(SelectedId(sScan));
    record.mirror = sMirro->isChecked();
    // With nothing selected the index is -1, which would become 255 in a byte; it is sent as 0
    // instead.
    record.screenChoice = std::uint8_t(qMax(0, sScreen->currentIndex()));
    record.use138 = sUse138->isChecked();
    return record;
}

// Sends what the controls show without saving it; the document keeps its old values until a Finish
// button or the send button of the last page is used.
void TScreenSettingForm::AdvGlowButton1Click()
{
    m_context.commBox.SendCommand(ScreenParamRecord::Build(RecordFromControls()), 'G');
}

void TScreenSettingForm::AdvGlowButton2Click()
{
    // The bytes sent come from the document, so the controls have to be stored first. This saves
    // the whole form, not just the levels, and runs the owner's callback.
    SaveScreen();
    // Ten bytes go out: the six levels and the play mode, which SaveScreen has just set, and three
    // more as the document holds them.
    const QByteArray levels(reinterpret_cast<const char*>(m_screen.SpeedSetting.data()), 10);
    m_context.commBox.SendCommand(levels, 'M');
}

void TScreenSettingForm::sReadBackClick()
{
    // The current screen, which for a new screen is not the one edited here.
    const NqzFile* screen = CurrentScreen();
    if (!screen)
        return;
    // The two checks are independent: a screen with both connections is asked on both, and the
    // answers come back separately through OnCommLog and OnNetLog.
    if (HasSerial(*screen))
        m_context.commBox.ReadParams();
    if (HasNetwork(*screen))
        PostToScreen(*screen, ScreenRequest::ReadParams);
}

// --- reports ---

void TScreenSettingForm::ShowStatus(const QString& text, WinColor colour)
{
    StatusLine::Show(Feedback, StatusLine::Text(m_context.now().time(), text), colour);
}

void TScreenSettingForm::WriteStatus(const QString& text, WinColor colour)
{
    // Takes the same path as a serial report, so the success text given here would also fill the
    // controls from the reply data.
    OnCommLog(text, colour);
}

void TScreenSettingForm::OnCommLog(const QString& text, WinColor colour)
{
    ShowStatus(text, colour);
    // Both the text in the language in use and the success colour have to match. For other reports
    // the reply data are not looked at, as they need not hold a parameter record.
    if (text != Text("ParametersReadbackSuccess") || colour.value() != WinColor::Success)
        return;
    // If the reply can't be read as a record the controls stay untouched, and the message that it
    // is faulty replaces the success text shown above.
    if (const std::optional<ScreenParamRecord> record = ScreenParamRecord::Read(m_context.commBox.GetReplyData()))
        FillFrom(*record);
    else
        ShowStatus(QStringLiteral("参数有误"), colour);
}

// Handles a network report. Without data it is just a status text; with data it is a parameter
// block, which is read in full before any control changes, so a faulty block alters nothing but
// the status line.
void TScreenSettingForm::OnNetLog(const QString& text, WinColor colour, QIODevice* data)
{
    if (!data) {
        ShowStatus(text, colour);
        return;
    }
    const std::optional<ParamReadbackBlock> block = ParamReadbackBlock::Read(data->readAll());
    if (!block) {
        ShowStatus(QStringLiteral("参数有误"), colour);
        return;
    }
    FillFrom(*block);
    ShowStatus(text, colour);
}

// Shows a record read over the serial line, the counterpart of RecordFromControls: positions for
// the lists, but the identifier for the scan mode. The sizes appear as reported, without the size
// rules.
void TScreenSettingForm::FillFrom(const ScreenParamRecord& record)
{
    sWidth->setText(QString::number(record.width));
    sHeight->setText(QString::number(record.height));
    SelectIndex(sColor, record.colourIndex);
    SelectIndex(sDataPola, record.dataPolarityIndex);
    SelectIndex(sOE, record.oePolarityIndex);
    SelectIndex(sScreen, record.screenChoice);
    sUse138->setChecked(record.use138);
    SelectId(sScan, record.scanMode);
}

void TScreenSettingForm::FillFrom(const ParamReadbackBlock& block)
{
    // The same split as in LoadScreen: identifiers from 9 on are looked for in sModule, lower ones
    // in sModule2.
    const bool current = block.model >= FirstCurrentModel;
    QComboBox* models = current ? sModule : sModule2;
    SelectId(models, block.model);
    (current ? BTNGen3 : BTNGen2)->setChecked(true);
    BTNGen3Click();
    // This has to run before the reported sizes are filled in. Its rules work on the sizes still
    // in the edits; run afterwards they could alter the reported ones, turning a width of 64 into
    // 96 where the limits allow it.
    ModelChanged(models);

    sOEDelay->setValue(block.ghosting);
    sUse138->setChecked(block.use138);
    sWidth->setText(QString::number(block.width));
    sHeight->setText(QString::number(block.height));
    sOptimize->setValue(block.optimize);
    (block.programSwitching ? rbChangeProgram : rbBtnTest)->setChecked(true);
    // The two delays are list positions, while the values below are identifiers and need SelectId.
    // A value the list doesn't have leaves that selection as it was.
    SelectIndex(sClkDelay, block.clockDelay);
    SelectIndex(sStrDelay, block.latchDelay);
    SelectId(sDataPola, block.dataPolarity);
    SelectId(sDataMirror, block.dataMirror);
    SelectId(sColor, block.colour);
    SelectId(sOE, block.oePolarity);
    SelectId(sScan, block.scanMode);
    SelectId(sFrequency, block.frequency);
}
