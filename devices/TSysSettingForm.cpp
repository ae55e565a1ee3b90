/*
 * Edits the scan, preview and password settings, writing them back to the shared settings object
 * whenever the dialog closes. Each real show translates the captions, loads the stored values into
 * the controls and works out the code page note, in that order. Until closing, changes live only
 * in the controls, with the password state kept in the "Tag" property of its button. Key presses
 * that carry text, Esc and Enter included, close the form as well, and there is no way to leave
 * without storing.
 */
#include "TSysSettingForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

#include "AnsiCodec.h"
#include "CaptionRoom.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "ResourceIcon.h"
#include "TNPasswordForm.h"
#include "WrapLabel.h"

namespace {

constexpr quint32 Black = 0;
constexpr quint32 White = 0xFFFFFF;

QSlider* makeRange(QWidget* parent, const QString& name)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    // The slider clamps what it is given: a stored 0 loads as 1 and is written back as 1 on
    // closing.
    s->setRange(1, 255);
    return s;
}

// Shows a slider's number beside it. The text is set once at creation because valueChanged fires
// only on a change. The label is also the connection's context object, so the connection ends with
// it.
QLabel* valueLabel(QSlider* slider)
{
    auto* l = new QLabel(QString::number(slider->value()));
    l->setMinimumWidth(28);
    QObject::connect(slider, &QSlider::valueChanged, l, [l](int v) { l->setText(QString::number(v)); });
    return l;
}

// A scan threshold with its value and a filter colour list, in two rows;
// the threshold and the list are named `prefix` + "Range" and + "Filter".
QGroupBox* makeScanGroup(QWidget* parent, const QString& prefix, QSlider*& range, QComboBox*& filter,
                         QLabel*& rangeLabel, QLabel*& filterLabel)
{
    auto* group = new QGroupBox(parent);
    range = makeRange(group, prefix + QStringLiteral("Range"));
    filter = new QComboBox(group);
    filter->setObjectName(prefix + QStringLiteral("Filter"));
    rangeLabel = new QLabel(group);
    filterLabel = new QLabel(group);
    auto* grid = new QGridLayout(group);
    grid->addWidget(rangeLabel, 0, 0);
    grid->addWidget(range, 0, 1);
    // The value label is created without a parent; adding it to the group's layout gives it one,
    // and with that an owner.
    grid->addWidget(valueLabel(range), 0, 2);
    grid->addWidget(filterLabel, 1, 0);
    grid->addWidget(filter, 1, 1, 1, 2);
    return group;
}

} // namespace

TSysSettingForm::TSysSettingForm(QWidget* owner, NSetting& settings, const NLanguage& language)
    : QDialog(owner), m_settings(settings), m_language(language)
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TSysSettingForm"));

    textGroup = makeScanGroup(this, QStringLiteral("ts"), tsRange, tsFilter, tsRangeLabel, tsFilterLabel);
    picGroup = makeScanGroup(this, QStringLiteral("ps"), psRange, psFilter, psRangeLabel, psFilterLabel);

    previewGroup = new QGroupBox(this);
    prevFirst = new QRadioButton(previewGroup);
    prevFirst->setObjectName(QStringLiteral("prevFirst"));
    prevEnd = new QRadioButton(previewGroup);
    prevEnd->setObjectName(QStringLiteral("prevEnd"));
    prevEnd->setChecked(true);
    auto* vg = new QHBoxLayout(previewGroup);
    vg->addWidget(prevFirst);
    vg->addWidget(prevEnd);

    // The text-order choice is kept but not offered.
    orderGroup = new QGroupBox(this);
    LeftFirst = new QRadioButton(QStringLiteral("Left->Right"), orderGroup);
    LeftFirst->setObjectName(QStringLiteral("LeftFirst"));
    LeftFirst->setChecked(true);
    RightFirst = new QRadioButton(QStringLiteral("Right->Left( Arabic ..)"), orderGroup);
    RightFirst->setObjectName(QStringLiteral("RightFirst"));
    auto* og = new QHBoxLayout(orderGroup);
    og->addWidget(LeftFirst);
    og->addWidget(RightFirst);
    orderGroup->hide();

    passwordGroup = new QGroupBox(this);
    Label6 = new WrapLabel(passwordGroup);
    pwSetting = new QPushButton(passwordGroup);
    pwSetting->setObjectName(QStringLiteral("pwSetting"));
    // With auto-default on, Enter on the focused button would press it and ask for the password.
    // Off, the key travels up to the form and closes it.
    pwSetting->setAutoDefault(false);
    auto* wg = new QHBoxLayout(passwordGroup);
    wg->addWidget(Label6, 1);
    wg->addWidget(pwSetting);

    // Esc closes through this button, as every other way of closing does.
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();

    codePageNote = new WrapLabel(this);
    codePageNote->setObjectName(QStringLiteral("codePageNote"));
    codePageNote->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textGroup);
    layout->addWidget(picGroup);
    layout->addWidget(previewGroup);
    layout->addWidget(orderGroup);
    layout->addWidget(passwordGroup);
    layout->addWidget(codePageNote);

    connect(pwSetting, &QPushButton::clicked, this, &TSysSettingForm::pwSettingClick);
    connect(Button1, &QPushButton::clicked, this, &TSysSettingForm::Button1Click);
    // Gives the button its "Tag" before the first show, since ReplaceLanguage reads that property
    // before LoadSettings sets it from the stored value.
    ShowPasswordState(true);
    CaptionRoom::FitLists(this);
}

void TSysSettingForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Reloading then would throw away edits that are not stored yet.
    if (!event->spontaneous())
        FormShow();
}

void TSysSettingForm::FormShow()
{
    // Must run before LoadSettings: a change of language refills the colour lists and leaves them
    // with nothing selected.
    ReplaceLanguage();
    LoadSettings();
    ShowCodePageNote();
}

void TSysSettingForm::ReplaceLanguage()
{
    if (m_translatedLanguage == int(m_settings.language))
        return;
    auto t = [this](const char* key) { return m_language.GetParam(QLatin1String(key)); };
    setWindowTitle(t("mSystemSetting"));
    textGroup->setTitle(t("TextProcessing"));
    picGroup->setTitle(t("PictrueProcessing"));
    tsRangeLabel->setText(t("ScanRange"));
    psRangeLabel->setText(t("ScanRange"));
    tsFilterLabel->setText(t("FilterColor"));
    psFilterLabel->setText(t("FilterColor"));
    previewGroup->setTitle(t("PreviewSetting"));
    prevFirst->setText(t("FirstPage"));
    prevEnd->setText(t("LastPage"));
    passwordGroup->setTitle(t("PasswordSetting"));
    Label6->setText(t("AllowPasswordAuthentication"));
    FillColourList(tsFilter);
    FillColourList(psFilter);
    // Reapplies the current state only to fetch the button's caption in the new language; the
    // state itself stays as it was.
    ShowPasswordState(pwSetting->property("Tag").toInt() == 1);
    m_translatedLanguage = int(m_settings.language);
}

void TSysSettingForm::FillColourList(QComboBox* box)
{
    box->clear();
    box->addItem(m_language.GetParam(QStringLiteral("Black")), Black);
    box->addItem(m_language.GetParam(QStringLiteral("White")), White);
    box->setCurrentIndex(-1);
}

void TSysSettingForm::SelectColour(QComboBox* box, quint32 colour)
{
    // A colour that is not in the list gives index -1, which leaves the list without a selection.
    box->setCurrentIndex(box->findData(colour));
}

quint32 TSysSettingForm::SelectedColour(const QComboBox* box, quint32 stored)
{
    // Keeps a stored colour the list cannot show. For example 0xFF0000 matches neither entry,
    // loads as no selection and is saved again as 0xFF0000 unless the user picks black or white.
    return box->currentIndex() < 0 ? stored : box->currentData().toUInt();
}

void TSysSettingForm::LoadSettings()
{
    tsRange->setValue(m_settings.TextScanRange);
    psRange->setValue(m_settings.PicScanRange);
    SelectColour(tsFilter, m_settings.TextFilterColor);
    SelectColour(psFilter, m_settings.PicFilterColor);
    (m_settings.PreviewPos != 0 ? prevEnd : prevFirst)->setChecked(true);
    (m_settings.TextOrder != 0 ? RightFirst : LeftFirst)->setChecked(true);
    ShowPasswordState(m_settings.UsePassword);
}

void TSysSettingForm::SaveSettings()
{
    m_settings.TextScanRange = tsRange->value();
    m_settings.PicScanRange = psRange->value();
    m_settings.TextFilterColor = SelectedColour(tsFilter, m_settings.TextFilterColor);
    m_settings.PicFilterColor = SelectedColour(psFilter, m_settings.PicFilterColor);
    // The pair of buttons reduces the setting to 0 or 1: a stored 2 loads as prevEnd and is saved
    // as 1. TextOrder below works the same way, and its hidden buttons simply carry the loaded
    // choice through.
    m_settings.PreviewPos = prevFirst->isChecked() ? 0 : 1;
    m_settings.TextOrder = LeftFirst->isChecked() ? 0 : 1;
    m_settings.UsePassword = pwSetting->property("Tag").toInt() == 1;
}

void TSysSettingForm::ShowPasswordState(bool on)
{
    // The caption names what a click would do, while the icon shows the present state: when on,
    // the button offers "Deny" beside a closed lock. "Tag" is what the other methods read back as
    // the state.
    pwSetting->setText(m_language.GetParam(on ? QStringLiteral("Deny") : QStringLiteral("Allow")));
    pwSetting->setIcon(ResourceIcon(on ? QStringLiteral("lock-closed") : QStringLiteral("lock-open")));
    pwSetting->setProperty("Tag", on ? 1 : 0);
}

void TSysSettingForm::ShowCodePageNote()
{
    // Compares the code page in use with the one derived from the language now set, and shows the
    // note only if they differ. The translated text needs two place markers; the lower-numbered
    // one receives the current page, the other the next.
    const int now = AnsiCodec::system().codePage();
    const int next =
        AnsiCodec::codePageForInterface(AnsiCodec::codePageForLocale(NLanguage::LocaleName(m_settings.language)));
    codePageNote->setText(m_language.GetParam(QStringLiteral("CodePageAtNextStart")).arg(now).arg(next));
    codePageNote->setVisible(now != next);
}

// Flips only the state shown on the button. UsePassword changes later, when SaveSettings reads
// "Tag" on closing; if Ask returns false, nothing changes.
void TSysSettingForm::pwSettingClick()
{
    // Switching the lock either way needs the code.
    if (TNPasswordForm::Ask(this, m_settings, m_language))
        ShowPasswordState(pwSetting->property("Tag").toInt() != 1);
}

void TSysSettingForm::Button1Click()
{
    close();
}

// A key press that no control took reaches the form. Keys without a
// character (Shift, arrows, function keys) go their ordinary way.
void TSysSettingForm::keyPressEvent(QKeyEvent* event)
{
    if (event->text().isEmpty()) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Enter and Esc carry a control character as their text, so they arrive here too and do not
    // reach QDialog's own handling of them.
    FormKeyPress();
}

// Every closing stores the values, so a key press closes like Esc does.
void TSysSettingForm::FormKeyPress()
{
    // For a visible dialog, close leads through reject to done, which is where the values are
    // stored.
    close();
}

void TSysSettingForm::done(int result)
{
    // Runs for accepted and rejected results alike, and before the base class emits its finished
    // signals, so whoever reacts to those already sees the new values.
    SaveSettings();
    QDialog::done(result);
}
