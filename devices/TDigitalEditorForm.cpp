/*
 * Lets the user edit one digit group and hands the result to the TOperateDigital it was given.
 * Edit fills the fields and runs CountModeChange, which frees or locks the digit count and the
 * value according to the type; the same method runs when the user picks a type. The button then
 * builds a DigitalGroup from the fields, sets it as the selected group and saves. The type is a
 * list index shared by TypeIndex, FixedDigits and the entries of the language list, so the three
 * must keep one order.
 */
#include "TDigitalEditorForm.h"

#include "CaptionRoom.h"
#include "LanguageList.h"
#include "NLanguage.h"
#include "TOperateDigital.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Digit counts of the types after plain digits, which fix their own.
constexpr int FixedDigits[TDigitalEditorForm::TypeCount] = {0, 8, 1, 4, 2, 1, 4, 2, 2, 2, 3};

// What a type's value field shows; the clock types show the current moment.
QString TypeValue(int type, const QDateTime& now)
{
    // At 14:05:09 on a Saturday the weekday is "6", the time "1405" and the seconds "09", as long
    // as FixedDigits says for these types.
    switch (type) {
    case TDigitalEditorForm::DateType:
        return now.toString(QStringLiteral("yyyyMMdd"));
    case TDigitalEditorForm::WeekdayType:
        return QString::number(now.date().dayOfWeek());
    case TDigitalEditorForm::TimeType:
        return now.toString(QStringLiteral("HHmm"));
    case TDigitalEditorForm::SecondsType:
        return now.toString(QStringLiteral("ss"));
    case TDigitalEditorForm::ColonType:
        return QStringLiteral(":");
    // Counters and the temperature get zeros as placeholders, for example "000" for the three
    // digits of TemperatureType.
    default:
        return QString(FixedDigits[type], QLatin1Char('0'));
    }
}

template<typename W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

TDigitalEditorForm::TDigitalEditorForm(QWidget* owner, TOperateDigital& digital, const NLanguage& language,
                                       std::function<QDateTime()> now)
    : QDialog(owner), m_digital(digital), m_now(std::move(now))
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TDigitalEditorForm"));
    setWindowTitle(QStringLiteral("DigitalEditorForm"));
    GroupName = named(new QLineEdit(this), QStringLiteral("GroupName"));
    CountMode = named(new QComboBox(this), QStringLiteral("CountMode"));
    DigitalBits = named(new QLineEdit(this), QStringLiteral("DigitalBits"));
    // The limit is the length of the largest count written out: a maximum of 50, say, would allow
    // two characters.
    DigitalBits->setMaxLength(QString::number(DigitalSettingBlock::MaxGroupDigits).size());
    // The pattern also accepts an empty field. editingFinished is emitted only for acceptable
    // text, so with "+" in place of "*" DigitalBitsExit would not run for a cleared field.
    DigitalBits->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), DigitalBits));
    DigitalValues = named(new QLineEdit(this), QStringLiteral("DigitalValues"));
    AdvGlowButton1 = named(new QPushButton(QStringLiteral("确定"), this), QStringLiteral("AdvGlowButton1"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("分组名称"), GroupName);
    fields->addRow(QStringLiteral("类型"), CountMode);
    fields->addRow(QStringLiteral("位数"), DigitalBits);
    fields->addRow(QStringLiteral("数值"), DigitalValues);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AdvGlowButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    AssignList(language, CountMode, QStringLiteral("SetDigitalMode"), 0);
    CountMode->setCurrentIndex(0);
    CaptionRoom::FitLists(this);

    // activated comes only from the user's choice, not from setCurrentIndex, so Edit can select a
    // type without the value being reset. Passing the list as sender marks the choice as the
    // user's.
    connect(CountMode, &QComboBox::activated, this, [this] { CountModeChange(CountMode); });
    connect(DigitalBits, &QLineEdit::editingFinished, this, &TDigitalEditorForm::DigitalBitsExit);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TDigitalEditorForm::AdvGlowButton1Click);
}

// A type text that no entry has leaves the type chosen before: the digit count
// and the value are still the group's own.
void TDigitalEditorForm::Edit(const DigitalGroup& group)
{
    GroupName->setText(group.name);
    const int entry = CountMode->findText(group.type);
    if (entry >= 0)
        CountMode->setCurrentIndex(entry);
    DigitalBits->setText(QString::number(DigitalSettingBlock::GroupDigitsInRange(group.bits)));
    DigitalValues->setText(group.value);
    // Called without a sender, so a plain group keeps the value just set, while another type
    // replaces count and value with its own.
    CountModeChange();
    open();
}

void TDigitalEditorForm::CountModeChange(QObject* sender)
{
    const int type = CountMode->currentIndex();
    if (type == PlainType) {
        DigitalBits->setEnabled(true);
        // A type picked by hand starts from zeros: a count of 4 gives "0000".
        if (sender)
            DigitalValues->setText(QString(DigitalBits->text().toInt(), QLatin1Char('0')));
        DigitalValues->setEnabled(true);
    } else if (type > PlainType && type < TypeCount) {
        // The range test above keeps the index inside FixedDigits. With no entry selected the
        // index is -1 and the fields stay as they are.
        DigitalBits->setText(QString::number(FixedDigits[type]));
        DigitalBits->setEnabled(false);
        DigitalValues->setEnabled(false);
        DigitalValues->setText(TypeValue(type, m_now()));
    }
}

void TDigitalEditorForm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TDigitalEditorForm::FormShow()
{
    // Runs at every showing, because the form is reused and the focus may still be where the last
    // edit ended.
    GroupName->setFocus();
}

void TDigitalEditorForm::DigitalBitsExit()
{
    // An empty text converts to 0, so both "" and "0" become "1".
    if (DigitalBits->text().toInt() < 1)
        DigitalBits->setText(QStringLiteral("1"));
}

// Only plain digits have a value of their own; the other types show the
// clock, a counter or the temperature.
void TDigitalEditorForm::AdvGlowButton1Click()
{
    const int bits = DigitalBits->text().toInt();
    const QString value = CountMode->currentIndex() == PlainType
                              ? DigitalSettingBlock::NormalisedPlainValue(DigitalValues->text(), bits)
                              : QString();
    // The group has to be set before the save, or the saved settings would lack this edit.
    m_digital.SetSelectedGroup(DigitalGroup{GroupName->text(), CountMode->currentText(), bits, value});
    m_digital.SaveSettings();
    accept();
}
