/*
 * Encodes a list of digit groups and a target time into a fixed byte block. Build starts from the
 * previous block, overwrites the settings, clears the start positions, then walks the groups with
 * a running position that begins at 1 and grows by the group's digit count. Plain groups go to
 * WritePlain, which stores one pattern byte per digit; other types go to WritePositions, which
 * stores where the group begins. NormalisedPlainValue prepares typed text in the form WritePlain
 * reads.
 */
#include "DigitalSettingBlock.h"

#include "BigEndian.h"

#include <algorithm>

// Group types are compared with these texts exactly; a type that matches none of them writes
// nothing but still takes up its digits.
const QString DigitalSettingBlock::Plain = QStringLiteral("普通数码管");
const QString DigitalSettingBlock::Date = QStringLiteral("日期 - 年月日");
const QString DigitalSettingBlock::Weekday = QStringLiteral("日期 - 星期");
const QString DigitalSettingBlock::Time = QStringLiteral("时间 - 时分");
const QString DigitalSettingBlock::Seconds = QStringLiteral("时间 - 秒");
const QString DigitalSettingBlock::Colon = QStringLiteral("时间 - 冒号");
const QString DigitalSettingBlock::CounterDays = QStringLiteral("计时 - 天");
const QString DigitalSettingBlock::CounterHours = QStringLiteral("计时 - 时");
const QString DigitalSettingBlock::CounterMinutes = QStringLiteral("计时 - 分");
const QString DigitalSettingBlock::CounterSeconds = QStringLiteral("计时 - 秒");
const QString DigitalSettingBlock::Temperature = QStringLiteral("温度");

namespace {

constexpr int PatternBase = 56;
constexpr std::uint8_t NoPosition = 0xFF;
constexpr int DecimalPoint = 48;

bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c)
{
    return isDecimalDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

int patternValue(QChar c)
{
    const QChar upper = c.toUpper();
    if (upper >= QLatin1Char('A') && upper <= QLatin1Char('F'))
        return upper.unicode() - 'A' + 10;
    return c.unicode() - '0';
}

} // namespace

DigitalSettingBlock::Block DigitalSettingBlock::Build(const Block& previous, int polarity, const QDateTime& target,
                                                      int countMode, const QList<DigitalGroup>& groups)
{
    Block block = previous;
    block[0] = std::uint8_t('1' + polarity);
    const QDate date = target.date();
    const QTime time = target.time();
    BigEndian::putU16(block.data() + 24, std::uint16_t(date.year()));
    block[26] = std::uint8_t(date.month());
    block[27] = std::uint8_t(date.day());
    block[28] = std::uint8_t(time.hour());
    block[29] = std::uint8_t(time.minute());
    block[30] = std::uint8_t(time.second());
    block[31] = std::uint8_t('0' + countMode);

    // The previous block may hold positions of a group that is gone now, so these are cleared
    // before the groups write theirs.
    for (int i = 3; i <= 15; ++i)
        block[i] = NoPosition;
    int position = 1;
    for (const DigitalGroup& group : groups) {
        if (group.type == Plain)
            WritePlain(block, position, group);
        else
            WritePositions(block, position, group.type);
        // Advances by the declared digit count, not by what was written, so a short value still
        // keeps its place. Groups of 4 and 2 digits start at 1 and 5 and leave position at 7,
        // hence the total of 6 below.
        position += group.bits;
    }
    BigEndian::putU16(block.data() + 1, std::uint16_t(position - 1));
    return block;
}

int DigitalSettingBlock::GroupDigitsInRange(int bits)
{
    return std::clamp(bits, 0, MaxGroupDigits);
}

int DigitalSettingBlock::TotalDigits(const Block& block)
{
    return BigEndian::getU16(block.data() + 1);
}

// The walk takes one step per digit; a kept point and a dropped character
// each add a step, so neither uses up a digit. A point at the very start
// costs one step of its own without output: the value then comes out one
// digit short, which the encoding accepts as it stands.
QString DigitalSettingBlock::NormalisedPlainValue(const QString& typed, int bits)
{
    const QLatin1Char point('.');
    const qsizetype length = typed.size();
    qsizetype bound = length;
    qsizetype i = 0;
    int steps = bits;
    QString value;
    for (int step = 0; step < steps; ++step) {
        if (i >= bound) {
            value += QLatin1Char('0');
            ++i;
            continue;
        }
        // A leading point moves bound one past the text, so i can equal length here; the null
        // character then falls to the last branch and costs no digit.
        const QChar c = i < length ? typed[i] : QChar();
        if (c == point && step == 0) {
            ++bound;
        } else if (c == point) {
            // A point is kept only right after a decimal digit, so "A." and the second point of
            // "1.." lose it. With 4 digits, "12.5" becomes "12.50".
            if (isDecimalDigit(typed[i > 0 ? i - 1 : 0]))
                value += point;
            ++steps;
            ++i;
        } else if (isHexDigit(c)) {
            value += c;
            const bool pointFollows = i + 1 < bound && i + 1 < length && typed[i + 1] == point;
            // The walk ends with this digit and would not reach its point, so the point is added
            // here: "12." with 2 digits stays "12.".
            if (step == steps - 1 && pointFollows && isDecimalDigit(c))
                value += point;
            ++i;
        } else {
            ++steps;
            ++i;
        }
    }
    return value;
}

// Each "." lights the point of the digit before it and takes no digit of its
// own. Digits past the last pattern byte, and digits a too-short value does
// not name, are left as they are.
void DigitalSettingBlock::WritePlain(Block& block, int position, const DigitalGroup& group)
{
    const QString& value = group.value;
    int steps = group.bits;
    int written = 0;
    for (int i = 0; i < steps && i < value.size(); ++i) {
        if (value[i] == QLatin1Char('.'))
            continue;
        int pattern = patternValue(value[i]);
        // The point adds 48 to its digit and one more step for its own character. Value "1.25"
        // with 3 digits at position 5 writes 49, 2 and 5 to bytes 61, 62 and 63.
        if (i + 1 < value.size() && value[i + 1] == QLatin1Char('.')) {
            pattern += DecimalPoint;
            ++steps;
        }
        const int index = PatternBase + position + written;
        // Position 200 would land on index 256 and is dropped; the lower bound keeps a position
        // below 1 out of the setting bytes.
        if (index > PatternBase && index < int(block.size()))
            block[index] = std::uint8_t(pattern);
        ++written;
    }
}

void DigitalSettingBlock::WritePositions(Block& block, int position, const QString& type)
{
    const auto at = [&block](int index, int value) { block[index] = std::uint8_t(value); };
    if (type == Date) {
        at(7, position);
        // Month follows four year digits and day two month digits, so a date at position 1 stores
        // 1, 5 and 7.
        at(8, position + 4);
        at(9, position + 6);
    } else if (type == Time) {
        at(3, position);
        at(4, position + 2);
    } else if (type == Seconds) {
        at(5, position);
    } else if (type == Weekday) {
        at(6, position);
    } else if (type == Colon) {
        at(14, position);
    } else if (type == CounterDays) {
        at(10, position);
    } else if (type == CounterHours) {
        at(11, position);
    } else if (type == CounterMinutes) {
        at(12, position);
    } else if (type == CounterSeconds) {
        at(13, position);
    } else if (type == Temperature) {
        at(15, position);
    }
}
