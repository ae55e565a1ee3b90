/*
 * Shows and edits the play settings of one program: its ID, play mode, border and play times. The
 * constructor builds three group boxes and connects their signals; LoadProgram then points
 * m_program and m_doc at a program and fills the controls, after which user changes go straight
 * into m_doc. m_loading separates filling from editing, so that a stored value is not written back
 * by the signal that showing it raises. Border changes that affect size store the new width first,
 * then call FitToScreen and ShowBorderAndRegions. The effect, direction and classic colour lists
 * stay empty until ReplaceLanguage has run.
 */
#include "TNProgParams.h"

#include "CaptionRoom.h"
#include "LanguageList.h"
#include "MessageService.h"
#include "NEditorHost.h"
#include "NLanguage.h"
#include "NProgram.h"
#include "NSetting.h"
#include "NqzProgram.h"
#include "PatternIcon.h"
#include "PatternRowDelegate.h"
#include "ResourceIcon.h"
#include "TCustomBorderForm.h"
#include "VantileBinding.h"
#include "WinColor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The ID field takes three digits, so 100 to 999 can be typed; IDLabelChange brings them down to
// this limit.
constexpr int MaxProgramId = 99;
// Five digits would allow 99999, so fixedTimeChange has to clamp as well.
constexpr int MaxFixedTime = 65535;
constexpr int CustomImageWidth = 91;
constexpr int CustomImageHeight = 19;

// The values serve three ends at once: the number stored in BorderMode, the tag of the radio
// button and the page index in BorderPageControl. Changing one means changing all three.
enum BorderKind { NoBorder = 0, Classic = 1, Magic = 2 };
// Stored in magic_mode and used as the tags of the radio buttons on the magic page. Code that
// reads a mode treats a value outside these three as Purity.
enum MagicMode { Purity = 0, Motley = 1, Custom = 2 };

// A Windows colour number has red in its lowest byte, while a Qt RGB number has blue there, so the
// value goes through WinColor; used directly, red and blue would change places.
QPixmap Swatch(quint32 windowsColour)
{
    QPixmap swatch(24, 12);
    swatch.fill(WinColor(windowsColour).toQColor());
    return swatch;
}

// The grid of a border page: the box around the pages already keeps its
// margins, so the page adds none of its own.
QGridLayout* PageGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

// A field for up to `digits` digits, with room for one more character when a minus sign is
// allowed. Empty text and a lone "-" pass the validator too, so the change handlers must cope with
// text that is no number.
QLineEdit* DigitsEdit(QWidget* parent, int digits, bool signedValue)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(digits + (signedValue ? 1 : 0));
    edit->setAlignment(Qt::AlignRight);
    const QString pattern = signedValue ? QStringLiteral("-?\\d{0,%1}") : QStringLiteral("\\d{0,%1}");
    // The edit is the validator's parent and frees it; setValidator alone does not take ownership.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern.arg(digits)), edit));
    return edit;
}

} // namespace

// The Build methods create the group boxes, so they run before the boxes are put in the row. Apart
// from the ID label, the captions are empty until ReplaceLanguage sets them.
TNProgParams::TNProgParams(NEditorHost& host, QWidget* parent) : NParamPanel(parent), m_host(host)
{
    setObjectName(QStringLiteral("TNProgParams"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    BuildPlayMode();
    BuildBorder();
    BuildPlayTime();
    row->addWidget(AdvPanel2);
    row->addWidget(AdvPanel1);
    row->addWidget(AdvPanel3, 1);
    row->addStretch(1);
    CaptionRoom::FitLists(this);
}

// Builds the ID and play mode box. The two radio buttons share a parent and need no button group:
// Qt makes such siblings exclusive by itself.
void TNProgParams::BuildPlayMode()
{
    AdvPanel2 = new QGroupBox(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    auto* grid = new QGridLayout(AdvPanel2);
    CaptionRoom::WidthFloor(grid, 160);
    // Never translated.
    LabelClear = new QLabel(QStringLiteral("编号:"), AdvPanel2);
    IDLabel = DigitsEdit(AdvPanel2, 3, true);
    IDLabel->setObjectName(QStringLiteral("IDLabel"));
    pmDef = new QRadioButton(AdvPanel2);
    pmFixedTime = new QRadioButton(AdvPanel2);
    fixedTime = DigitsEdit(AdvPanel2, 5, false);
    fixedTimeUnit = new QLabel(AdvPanel2);
    grid->addWidget(LabelClear, 0, 0);
    grid->addWidget(IDLabel, 0, 1);
    grid->addWidget(pmDef, 1, 0, 1, 2);
    grid->addWidget(pmFixedTime, 2, 0, 1, 2);
    grid->addWidget(fixedTime, 3, 0);
    grid->addWidget(fixedTimeUnit, 3, 1);
    grid->setRowStretch(4, 1);
    // Hidden explicitly, so they stay hidden when the panel is shown. LoadProgram still fills
    // them.
    for (QWidget* hidden : std::initializer_list<QWidget*>{pmDef, pmFixedTime, fixedTime, fixedTimeUnit})
        hidden->setVisible(false);

    // textChanged also fires for setText, which lets IDLabelChange correct a stored ID during
    // loading. The fixed time below uses textEdited, which fires for typing only, so its handler
    // can call setText without being called again.
    connect(IDLabel, &QLineEdit::textChanged, this, &TNProgParams::IDLabelChange);
    connect(IDLabel, &QLineEdit::editingFinished, this, &TNProgParams::IDLabelExit);
    connect(pmDef, &QRadioButton::clicked, this, [this] { pmDefClick(0); });
    connect(pmFixedTime, &QRadioButton::clicked, this, [this] { pmDefClick(1); });
    connect(fixedTime, &QLineEdit::textEdited, this, &TNProgParams::fixedTimeChange);
}

// Builds the border box: the kinds on the left, the page that belongs to the chosen kind on the
// right.
void TNProgParams::BuildBorder()
{
    AdvPanel1 = new QGroupBox(this);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    auto* box = new QGridLayout(AdvPanel1);
    CaptionRoom::WidthFloor(box, 435);
    rbNoBorder = new QRadioButton(AdvPanel1);
    rbNoBorder->setObjectName(QStringLiteral("rbNoBorder"));
    rbClassic = new QRadioButton(AdvPanel1);
    rbClassic->setObjectName(QStringLiteral("rbClassic"));
    rbMagic = new QRadioButton(AdvPanel1);
    rbMagic->setObjectName(QStringLiteral("rbMagic"));
    // Although hidden, the button stays in the group with tag 2, so a program whose BorderMode is
    // 2 still checks it and opens the magic page.
    rbMagic->setVisible(false);
    auto* kinds = new QButtonGroup(AdvPanel1);
    // The position in this list becomes the tag, so the order must follow BorderKind: 0 none, 1
    // classic, 2 magic.
    const QList<QRadioButton*> radios{rbNoBorder, rbClassic, rbMagic};
    for (int tag = 0; tag < radios.size(); ++tag) {
        kinds->addButton(radios[tag], tag);
        box->addWidget(radios[tag], tag, 0);
        connect(radios[tag], &QRadioButton::clicked, this, [this, tag] { rbNoBorderClick(tag); });
    }
    // Pages are added in BorderKind order, with an empty one for no border, because
    // rbNoBorderClick and LoadProgram use the kind as page index. The stack must exist before the
    // page builders run, as they take it as parent.
    BorderPageControl = new QStackedWidget(AdvPanel1);
    BorderPageControl->setObjectName(QStringLiteral("BorderPageControl"));
    BorderPageControl->addWidget(new QWidget(BorderPageControl));
    BorderPageControl->addWidget(BuildClassicPage());
    BorderPageControl->addWidget(BuildMagicPage());
    // The stack spans four rows while the radio buttons fill three; the stretch on the fourth
    // takes the spare height and keeps the buttons together at the top.
    box->addWidget(BorderPageControl, 0, 1, 4, 1);
    box->setColumnStretch(1, 1);
    box->setRowStretch(3, 1);
}

// Builds the page for the classic border. Only the speed list gets its entries here; the other
// three hold translated texts and are filled by ReplaceLanguage.
QWidget* TNProgParams::BuildClassicPage()
{
    auto* page = new QWidget(BorderPageControl);
    auto* grid = PageGrid(page);
    borderEffectsLabel = new QLabel(page);
    borderDirectionLabel = new QLabel(page);
    borderColorLabel = new QLabel(page);
    borderSpeedLabel = new QLabel(page);
    borderEffects = new QComboBox(page);
    borderEffects->setObjectName(QStringLiteral("borderEffects"));
    borderDirection = new QComboBox(page);
    borderDirection->setObjectName(QStringLiteral("borderDirection"));
    borderColor = new QComboBox(page);
    borderSpeed = new QComboBox(page);
    // The program stores the row, not the number shown: "1" is stored as 0 and "10" as 9.
    for (int speed = 1; speed <= 10; ++speed)
        borderSpeed->addItem(QString::number(speed));
    grid->addWidget(borderEffectsLabel, 0, 0);
    grid->addWidget(borderEffects, 0, 1);
    grid->addWidget(borderDirectionLabel, 1, 0);
    grid->addWidget(borderDirection, 1, 1);
    grid->addWidget(borderColorLabel, 2, 0);
    grid->addWidget(borderColor, 2, 1);
    grid->addWidget(borderSpeedLabel, 3, 0);
    grid->addWidget(borderSpeed, 3, 1);
    grid->setRowStretch(4, 1);
    for (QWidget* hidden : std::initializer_list<QWidget*>{borderColorLabel, borderColor, borderSpeedLabel, borderSpeed})
        hidden->setVisible(false);

    // activated fires only when the user picks an entry, not for setCurrentIndex, so filling the
    // lists does not reach these handlers.
    connect(borderEffects, &QComboBox::activated, this, &TNProgParams::borderEffectsChange);
    connect(borderDirection, &QComboBox::activated, this, &TNProgParams::borderDirectionClick);
    connect(borderColor, &QComboBox::activated, this, &TNProgParams::borderColorClick);
    connect(borderSpeed, &QComboBox::activated, this, &TNProgParams::borderSpeedClick);
    return page;
}

// Builds the page for the magic border: one row per pattern mode, then effect and speed, which
// apply to all the modes.
QWidget* TNProgParams::BuildMagicPage()
{
    auto* page = new QWidget(BorderPageControl);
    auto* grid = PageGrid(page);
    rbPurity = new QRadioButton(page);
    rbPurity->setObjectName(QStringLiteral("rbPurity"));
    rbMotley = new QRadioButton(page);
    rbMotley->setObjectName(QStringLiteral("rbMotley"));
    rbfCustom = new QRadioButton(page);
    rbfCustom->setObjectName(QStringLiteral("rbfCustom"));
    auto* modes = new QButtonGroup(page);
    // As with the border kinds, the position is the tag and must follow MagicMode.
    const QList<QRadioButton*> radios{rbPurity, rbMotley, rbfCustom};
    for (int tag = 0; tag < radios.size(); ++tag) {
        modes->addButton(radios[tag], tag);
        connect(radios[tag], &QRadioButton::clicked, this, [this, tag] { rbPurityClick(tag); });
    }
    purity_border = new QComboBox(page);
    purity_border->setObjectName(QStringLiteral("purity_border"));
    purity_color = new QComboBox(page);
    purity_color->setObjectName(QStringLiteral("purity_color"));
    motley_border = new QComboBox(page);
    motley_border->setObjectName(QStringLiteral("motley_border"));
    magic_effect_label = new QLabel(page);
    magic_effect = new QComboBox(page);
    magic_effect->setObjectName(QStringLiteral("magic_effect"));
    magic_speed_label = new QLabel(page);
    // The row is what the program stores, so a row number is 9 minus the speed shown: "+ 9" is 0,
    // "0" is 9 and "- 9" is 18.
    magic_speed = new QComboBox(page);
    magic_speed->setObjectName(QStringLiteral("magic_speed"));
    // "+ 9" .. "+ 1", "0", "- 1" .. "- 9"
    for (int step = 9; step >= -9; --step)
        magic_speed->addItem(step > 0   ? QStringLiteral("+ %1").arg(step)
                             : step < 0 ? QStringLiteral("- %1").arg(-step)
                                        : QStringLiteral("0"));
    AdvGlowButton1 = new QPushButton(page);
    AdvGlowButton1->setIcon(ResourceIcon(QStringLiteral("open")));
    custom_image = new QLabel(page);
    // The label does not scale its picture, so a larger custom pattern is cropped to this size.
    custom_image->setFixedSize(CustomImageWidth, CustomImageHeight);

    grid->addWidget(rbPurity, 0, 0);
    grid->addWidget(purity_border, 0, 1);
    grid->addWidget(purity_color, 0, 2);
    grid->addWidget(rbMotley, 1, 0);
    grid->addWidget(motley_border, 1, 1);
    grid->addWidget(rbfCustom, 2, 0);
    grid->addWidget(AdvGlowButton1, 2, 1, Qt::AlignLeft);
    grid->addWidget(custom_image, 2, 2);
    // The effect names are the longest entries: they take the room of the
    // pattern lists and the colour and picture column together.
    grid->addWidget(magic_effect_label, 3, 0);
    grid->addWidget(magic_effect, 3, 1, 1, 2);
    grid->addWidget(magic_speed_label, 4, 0);
    grid->addWidget(magic_speed, 4, 1);

    // Each list gets a delegate of its own because a combo box takes ownership of the one it is
    // given.
    purity_border->setItemDelegate(new PatternRowDelegate(purity_border));
    motley_border->setItemDelegate(new PatternRowDelegate(motley_border));
    // These three lists show only pictures and numbers, so they are filled here once and
    // ReplaceLanguage leaves them alone.
    FillPatternList(purity_border, 0);
    FillPatternList(motley_border, 1);
    FillColourList(purity_color, PurityColours, false);

    connect(purity_border, &QComboBox::activated, this, &TNProgParams::purity_borderClick);
    connect(motley_border, &QComboBox::activated, this, &TNProgParams::motley_borderClick);
    connect(purity_color, &QComboBox::activated, this, &TNProgParams::purity_colorClick);
    connect(magic_effect, &QComboBox::activated, this, &TNProgParams::magic_effectChange);
    connect(magic_speed, &QComboBox::activated, this, &TNProgParams::magic_speedClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TNProgParams::AdvGlowButton1Click);
    return page;
}

// Builds the box with the week days and the daily time span. It is hidden as a whole, but
// LoadProgram keeps its controls filled.
void TNProgParams::BuildPlayTime()
{
    AdvPanel3 = new QGroupBox(this);
    AdvPanel3->setObjectName(QStringLiteral("AdvPanel3"));
    auto* grid = new QGridLayout(AdvPanel3);
    for (std::size_t day = 0; day < weekDays.size(); ++day) {
        weekDays[day] = new QCheckBox(AdvPanel3);
        grid->addWidget(weekDays[day], 0, int(day));
        connect(weekDays[day], &QCheckBox::clicked, this, &TNProgParams::wSunClick);
    }
    useSpecifedTime = new QCheckBox(AdvPanel3);
    startTime = new QTimeEdit(AdvPanel3);
    endTime = new QTimeEdit(AdvPanel3);
    for (QTimeEdit* picker : {startTime, endTime})
        picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    toLabel = new QLabel(AdvPanel3);
    grid->addWidget(useSpecifedTime, 1, 0, 1, 2);
    grid->addWidget(startTime, 1, 2, 1, 2);
    grid->addWidget(toLabel, 1, 4);
    grid->addWidget(endTime, 1, 5, 1, 2);
    AdvPanel3->setVisible(false);

    // toggled and timeChanged also fire when code sets the value, unlike clicked, so these three
    // handlers depend on m_loading to tell loading from editing.
    connect(useSpecifedTime, &QCheckBox::toggled, this, &TNProgParams::useSpecifedTimeClick);
    connect(startTime, &QTimeEdit::timeChanged, this, &TNProgParams::startTimeChange);
    connect(endTime, &QTimeEdit::timeChanged, this, &TNProgParams::endTimeChange);
}

// One row per pattern of `kind`, in library order: its preview picture and
// its width. A missing library leaves the list empty.
void TNProgParams::FillPatternList(QComboBox* list, int kind)
{
    list->clear();
    const int count = GetVantileCount(kind);
    // The row number is the pattern's index in the library and is what magic_purity_id and
    // magic_motley_id store; sorting or skipping rows would make stored numbers point at other
    // patterns.
    for (int index = 0; index < count; ++index)
        list->addItem(PatternIcon(kind, index), QString::number(GetVantileWidth(kind, index)));
    if (list->count() > 0)
        list->setCurrentIndex(0);
}

// Refills a list with one swatch per colour, followed by its translated name if `named` is set.
// The names go with the colours by position. The first entry is selected afterwards, so a caller
// that refills a list in use must restore the selection.
void TNProgParams::FillColourList(QComboBox* list, const std::array<quint32, 3>& colours, bool named)
{
    static const char* const names[] = {"Red", "Green", "Yellow"};
    list->clear();
    for (std::size_t i = 0; i < colours.size(); ++i)
        list->addItem(QIcon(Swatch(colours[i])), named ? Text(QString::fromLatin1(names[i])) : QString(), colours[i]);
    list->setCurrentIndex(0);
}

QString TNProgParams::Text(const QString& key) const
{
    return m_host.Language().GetParam(key);
}

// Selects the entry whose data equals `value`, for lists where the program stores the entry's data
// instead of its row. If no entry matches, findData gives -1 and the list shows no selection.
void TNProgParams::SelectData(QComboBox* box, int value)
{
    box->setCurrentIndex(box->findData(value));
}

// Seconds since midnight: 01:02:03 gives 3723.
int TNProgParams::SecondsOf(const QTimeEdit* edit)
{
    return QTime(0, 0).secsTo(edit->time()) % SecondsPerDay;
}

// Sets the captions and refills the translated lists, but only when the language setting differs
// from the last one applied. It may run before or after LoadProgram, since it takes the selections
// from m_doc if there is one.
void TNProgParams::ReplaceLanguage()
{
    const int language = int(m_host.Settings().language);
    if (language == m_lastLanguage)
        return;
    AdvPanel1->setTitle(Text(QStringLiteral("BorderSetting")));
    rbNoBorder->setText(Text(QStringLiteral("NoBorder")));
    borderEffectsLabel->setText(Text(QStringLiteral("Effects")));
    borderSpeedLabel->setText(Text(QStringLiteral("Speed")));
    borderDirectionLabel->setText(Text(QStringLiteral("Direction")));
    borderColorLabel->setText(Text(QStringLiteral("Color")));
    AdvPanel2->setTitle(Text(QStringLiteral("PlayMode")));
    pmDef->setText(Text(QStringLiteral("Default")));
    pmFixedTime->setText(Text(QStringLiteral("FixedTime")));
    fixedTimeUnit->setText(Text(QStringLiteral("sec")));
    AdvPanel3->setTitle(Text(QStringLiteral("PlayTime")));
    static const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (std::size_t day = 0; day < weekDays.size(); ++day)
        weekDays[day]->setText(Text(QString::fromLatin1(days[day])));
    useSpecifedTime->setText(Text(QStringLiteral("SpecifiedTime")));
    toLabel->setText(Text(QStringLiteral("To")));
    rbClassic->setText(Text(QStringLiteral("Classics")));
    rbMagic->setText(Text(QStringLiteral("Magic")));
    magic_speed_label->setText(Text(QStringLiteral("Speed")));
    magic_effect_label->setText(Text(QStringLiteral("Effects")));
    rbPurity->setText(Text(QStringLiteral("Purity")));
    rbMotley->setText(Text(QStringLiteral("Motley")));
    rbfCustom->setText(Text(QStringLiteral("Custom")));

    const NLanguage& texts = m_host.Language();
    // Refilling would lose the selection, so the stored value goes along; -1 stands for no
    // program.
    AssignList(texts, borderEffects, QStringLiteral("BorderEffects2"), m_doc ? m_doc->classic_effect : -1);
    AssignList(texts, borderDirection, QStringLiteral("Directions"), m_doc ? m_doc->classic_direction : -1);
    AssignList(texts, magic_effect, QStringLiteral("MagicEffects"), m_doc ? m_doc->magic_effect : -1);
    FillColourList(borderColor, BorderColours, true);
    // FillColourList has just selected the first colour, so the program's own choice is put back.
    if (m_doc)
        borderColor->setCurrentIndex(m_doc->classic_color);
    m_lastLanguage = language;
    CaptionRoom::RefreshPages(this);
}

// Makes `program` the one being edited and shows its settings. The panel keeps plain pointers to
// it and owns nothing, so Forget must be called before the program is destroyed.
void TNProgParams::LoadProgram(NProgram& program)
{
    // Raised before anything else: m_doc already points at the new program while the controls
    // still hold the old one's values, and signals raised in between must not store those.
    m_loading = true;
    m_program = &program;
    m_doc = &program.Document();

    const QList<QRadioButton*> kinds{rbNoBorder, rbClassic, rbMagic};
    // A border kind outside the three checks none of them.
    rbNoBorder->group()->setExclusive(false);
    // Qt refuses to uncheck the checked button of an exclusive group. With exclusivity off, a
    // BorderMode of 7 clears all three instead of leaving the previous program's kind marked.
    for (int tag = 0; tag < kinds.size(); ++tag)
        kinds[tag]->setChecked(tag == m_doc->BorderMode);
    rbNoBorder->group()->setExclusive(true);
    // An unknown kind shows the empty page; the stored BorderMode itself is not changed.
    BorderPageControl->setCurrentIndex(m_doc->BorderMode >= NoBorder && m_doc->BorderMode <= Magic
                                           ? m_doc->BorderMode : NoBorder);

    // Effects and directions are looked up by entry data, while speeds, colours and patterns are
    // stored as rows. The handlers write them back the same way, so both sides must change
    // together.
    SelectData(borderEffects, m_doc->classic_effect);
    borderSpeed->setCurrentIndex(m_doc->classic_speed);
    SelectData(borderDirection, m_doc->classic_direction);
    borderColor->setCurrentIndex(m_doc->classic_color);

    ShowMagicMode(m_doc->magic_mode);
    purity_border->setCurrentIndex(m_doc->magic_purity_id);
    // Stored counting from 1, so 1 selects the first row; a stored 0 gives -1 and selects nothing.
    purity_color->setCurrentIndex(int(m_doc->magic_purity_color) - 1);
    motley_border->setCurrentIndex(m_doc->magic_motley_id);
    magic_speed->setCurrentIndex(m_doc->magic_speed);

    // Starts out null and stays so if the stream is empty or unreadable, which clears the picture
    // of the program shown before.
    QPixmap custom;
    custom.loadFromData(m_doc->customBorder);
    custom_image->setPixmap(custom);
    SelectData(magic_effect, m_doc->magic_effect);

    ShowPlayMode(m_doc->playMode);
    fixedTime->setText(QString::number(m_doc->fixedTime));
    // Bit 0 is Sunday and bit 6 Saturday: a playWeek of 34 is 2 + 32, Monday and Friday.
    for (std::size_t day = 0; day < weekDays.size(); ++day)
        weekDays[day]->setChecked(m_doc->playWeek & (1u << day));
    useSpecifedTime->setChecked(m_doc->useSpecifiedTime != 0);
    // Needed besides setChecked, which raises toggled only when the state changes; a box already
    // in the right state would leave the pickers as they were.
    ShowSpecifiedTime(m_doc->useSpecifiedTime != 0);
    startTime->setTime(QTime(0, 0).addSecs(m_doc->timeStart % SecondsPerDay));
    endTime->setTime(QTime(0, 0).addSecs(m_doc->timeEnd % SecondsPerDay));
    IDLabel->setText(QString::number(m_doc->ID));
    m_loading = false;
}

// Lets go of a program that is about to vanish. Calls for a program other than the one shown are
// ignored. The controls keep their last values, but the handlers store nothing while m_doc is
// null.
void TNProgParams::Forget(const NProgram& program)
{
    if (&program != m_program)
        return;
    m_program = nullptr;
    m_doc = nullptr;
}

// Any mode but 1 is shown as the default mode. This changes only the display; pmDefClick does the
// storing.
void TNProgParams::ShowPlayMode(int mode)
{
    pmFixedTime->setChecked(mode == 1);
    pmDef->setChecked(mode != 1);
    fixedTime->setEnabled(mode == 1);
}

// Checks the button of the mode and enables only the lists that belong to it. PatternClick relies
// on this: it stores a border width without looking at the mode, which is right only because the
// other mode's list cannot be used.
void TNProgParams::ShowMagicMode(int mode)
{
    rbMotley->setChecked(mode == Motley);
    rbfCustom->setChecked(mode == Custom);
    rbPurity->setChecked(mode != Motley && mode != Custom);
    motley_border->setEnabled(mode == Motley);
    purity_border->setEnabled(mode != Motley && mode != Custom);
    purity_color->setEnabled(mode != Motley && mode != Custom);
}

void TNProgParams::ShowSpecifiedTime(bool on)
{
    startTime->setEnabled(on);
    endTime->setEnabled(on);
    toLabel->setEnabled(on);
}

void TNProgParams::pmDefClick(int tag)
{
    if (m_loading || !m_doc)
        return;
    ShowPlayMode(tag);
    m_doc->playMode = tag;
}

void TNProgParams::wSunClick()
{
    if (m_loading || !m_doc)
        return;
    // Built anew from all the boxes, so stored bits that have no box are dropped at the first
    // click.
    quint32 week = 0;
    for (std::size_t day = 0; day < weekDays.size(); ++day)
        if (weekDays[day]->isChecked())
            week |= 1u << day;
    m_doc->playWeek = week;
}

void TNProgParams::borderEffectsChange()
{
    // With nothing selected, currentData() would convert to 0 and overwrite the stored effect,
    // hence the index test.
    if (!m_loading && m_doc && borderEffects->currentIndex() >= 0)
        m_doc->classic_effect = quint8(borderEffects->currentData().toInt());
}

void TNProgParams::borderDirectionClick()
{
    if (!m_loading && m_doc && borderDirection->currentIndex() >= 0)
        m_doc->classic_direction = quint8(borderDirection->currentData().toInt());
}

void TNProgParams::magic_effectChange()
{
    if (!m_loading && m_doc && magic_effect->currentIndex() >= 0)
        m_doc->magic_effect = quint8(magic_effect->currentData().toInt());
}

void TNProgParams::borderColorClick()
{
    // Stores the row; the colour number kept as entry data is not used here.
    if (!m_loading && m_doc && borderColor->currentIndex() >= 0)
        m_doc->classic_color = quint8(borderColor->currentIndex());
}

void TNProgParams::borderSpeedClick()
{
    if (!m_loading && m_doc && borderSpeed->currentIndex() >= 0)
        m_doc->classic_speed = quint8(borderSpeed->currentIndex());
}

void TNProgParams::magic_speedClick()
{
    if (!m_loading && m_doc && magic_speed->currentIndex() >= 0)
        m_doc->magic_speed = quint8(magic_speed->currentIndex());
}

void TNProgParams::fixedTimeChange()
{
    if (m_loading || !m_doc)
        return;
    // Text that is no number counts as 0, so emptying the field puts 1 in it at once, and 70000
    // becomes 65535.
    qint64 value = fixedTime->text().toLongLong();
    if (value < 1 || value > MaxFixedTime) {
        value = std::clamp<qint64>(value, 1, MaxFixedTime);
        fixedTime->setText(QString::number(value));
    }
    m_doc->fixedTime = quint32(value);
}

void TNProgParams::useSpecifedTimeClick()
{
    const bool on = useSpecifedTime->isChecked();
    // The pickers follow the box during loading too; only the storing is held back.
    ShowSpecifiedTime(on);
    if (!m_loading && m_doc)
        m_doc->useSpecifiedTime = on ? 1 : 0;
}

void TNProgParams::startTimeChange()
{
    if (!m_loading && m_doc)
        m_doc->timeStart = quint32(SecondsOf(startTime));
}

void TNProgParams::endTimeChange()
{
    if (!m_loading && m_doc)
        m_doc->timeEnd = quint32(SecondsOf(endTime));
}

// Runs also while a program is loaded, so a stored ID outside 0 to 99 is
// brought into range as soon as it is shown.
void TNProgParams::IDLabelChange()
{
    if (!m_doc)
        return;
    const QString text = IDLabel->text();
    qint64 value = text.toLongLong();
    // Setting the text calls this method again, and that inner call stores the value: 150 becomes
    // "99" and the inner call stores 99. It ends there, because a clamped value is always in
    // range.
    if (value > MaxProgramId || value < 0) {
        value = std::clamp<qint64>(value, 0, MaxProgramId);
        IDLabel->setText(QString::number(value));
        return; // the edit's own change handler stores the clamped value
    }
    m_doc->ID = quint32(value);
}

// An entry that is no number ("", "-") is kept as 0: once confirmed, the
// field shows the ID the program keeps.
void TNProgParams::IDLabelExit()
{
    // Also tidies up leading zeros: "007" was stored as 7 and now reads "7".
    if (m_doc && IDLabel->text() != QString::number(m_doc->ID))
        IDLabel->setText(QString::number(m_doc->ID));
}

// Border width and pattern length from the pattern of pattern mode `mode`.
void TNProgParams::TakePatternSize(int mode)
{
    // Callers must have checked m_doc. The mode is passed in so that rbPurityClick can use the tag
    // just clicked; modes other than Motley and Custom use the Purity pattern, as in
    // ShowMagicMode.
    int width = 0;
    int length = 0;
    if (mode == Custom) {
        width = GetVantileWidthFromBmp(m_doc->customBorder);
        length = GetVantileLengthFromBmp(m_doc->customBorder);
    } else {
        const int kind = mode == Motley ? 1 : 0;
        const int index = mode == Motley ? m_doc->magic_motley_id : m_doc->magic_purity_id;
        width = GetVantileWidth(kind, index);
        length = GetVantileLength(kind, index);
    }
    m_doc->BorderWidth = quint8(width);
    m_doc->magic_length = quint8(length);
}

void TNProgParams::rbNoBorderClick(int tag)
{
    if (m_loading || !m_doc)
        return;
    // The width has to match the new kind before the program is laid out again: 0 without a
    // border, 1 for the classic one, and the pattern's own width for the magic one. magic_length
    // changes only in the last case.
    m_doc->BorderMode = tag;
    if (tag == Classic)
        m_doc->BorderWidth = 1;
    else if (tag == NoBorder)
        m_doc->BorderWidth = 0;
    else
        TakePatternSize(m_doc->magic_mode);
    m_program->FitToScreen(true);
    m_program->ShowBorderAndRegions();
    BorderPageControl->setCurrentIndex(tag);
}

void TNProgParams::rbPurityClick(int tag)
{
    if (m_loading || !m_doc)
        return;
    m_doc->magic_mode = quint8(tag);
    // Each mode has its own pattern, so switching can change the border's width even though no
    // pattern was picked.
    TakePatternSize(tag);
    m_program->FitToScreen(false);
    m_program->ShowBorderAndRegions();
    ShowMagicMode(tag);
}

// A pattern wider than the program allows is refused and the list shows the
// stored pattern again.
void TNProgParams::PatternClick(int kind, QComboBox* list, quint8 NqzProgram::*id)
{
    if (m_loading || !m_doc)
        return;
    // Keeps the other guarded handlers from storing anything until the choice is either taken or
    // undone.
    m_loading = true;
    const int position = list->currentIndex();
    const int width = GetVantileWidth(kind, position);
    // Tested before anything is stored, so a refused pattern leaves the program untouched and only
    // the list has to be set back.
    if (width > m_doc->GetMaxBorderWidth()) {
        MessageService::instance().show(this, QString(), Text(QStringLiteral("BorderWidthOutOfRange")),
                                        MessageService::Kind::Information);
        list->setCurrentIndex(m_doc->*id);
    } else {
        // `id` names the member to write, which lets both pattern lists share this code. The width
        // and length stored next must come from the same pattern.
        m_doc->*id = quint8(position);
        m_doc->BorderWidth = quint8(width);
        m_doc->magic_length = quint8(GetVantileLength(kind, position));
        m_program->FitToScreen(false);
        m_program->ShowBorderAndRegions();
    }
    m_loading = false;
}

void TNProgParams::purity_borderClick()
{
    PatternClick(0, purity_border, &NqzProgram::magic_purity_id);
}

void TNProgParams::motley_borderClick()
{
    PatternClick(1, motley_border, &NqzProgram::magic_motley_id);
}

void TNProgParams::purity_colorClick()
{
    if (m_loading || !m_doc || purity_color->currentIndex() < 0)
        return;
    // The stored colour counts from 1, the reverse of the step in LoadProgram. A colour does not
    // alter the border's size, so showing it again is enough and FitToScreen is not called.
    m_doc->magic_purity_color = quint8(purity_color->currentIndex() + 1);
    m_program->ShowBorderAndRegions();
}

// Whether the editor was confirmed or not, the border is re-laid from what
// the stream now holds. The sizes follow the pattern mode in use, so
// editing the custom picture while a library pattern is chosen does not
// give that pattern the custom picture's thickness.
void TNProgParams::AdvGlowButton1Click()
{
    if (!m_doc)
        return;
    TCustomBorderForm form(this, m_doc->customBorder, m_host.Language());
    // The same limit that PatternClick applies to the library patterns.
    form.SetMaxHeight(m_doc->GetMaxBorderWidth());
    form.exec();
    // Read back from the stream after the dialog has closed, so the label shows what the program
    // holds.
    QPixmap custom;
    custom.loadFromData(m_doc->customBorder);
    custom_image->setPixmap(custom);
    TakePatternSize(m_doc->magic_mode);
    m_program->FitToScreen(true);
    m_program->ShowBorderAndRegions();
}
