#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// One digit group of a screen's digital tubes as the dialog lists it.
struct DigitalGroup {
    QString name;
    QString type;
    int bits = 0;
    QString value;
};

// Encodes a screen's digital-tube layout into its 256-byte block.
class DigitalSettingBlock
{
public:
    using Block = std::array<std::uint8_t, 256>;

    // The type names the encoding recognises, whatever the interface language.
    static const QString Plain;
    static const QString Date;
    static const QString Weekday;
    static const QString Time;
    static const QString Seconds;
    static const QString Colon;
    static const QString CounterDays;
    static const QString CounterHours;
    static const QString CounterMinutes;
    static const QString CounterSeconds;
    static const QString Temperature;

    // Digit patterns exist for positions 1 to this.
    static constexpr int MaxPatternPosition = 199;
    // The largest digit count of one group that the group editor takes.
    static constexpr int MaxGroupDigits = 99;

    // A group's digit count as the dialogs show it: a project written
    // elsewhere may store any number, the editor holds two decimal digits.
    static int GroupDigitsInRange(int bits);

    // Writes the settings and the groups over `previous`; bytes the layout
    // does not name keep their value.
    // offset   size  content
    //   0       1    polarity: '1' + polarity index
    //   1       2    total digits (big-endian)
    //   3..15   1    start positions (0xFF = no such group): 3 time hours,
    //                4 time minutes, 5 seconds, 6 weekday, 7 date year,
    //                8 date month, 9 date day, 10..13 counter days, hours,
    //                minutes, seconds, 14 colon, 15 temperature
    //  24       2    target year (big-endian)
    //  26..30   1    target month, day, hour, minute, second
    //  31       1    count mode: '0' + count mode index
    //  57..255  1    byte 56 + P: pattern of plain digit P (value 0-15,
    //                +48 with its decimal point lit)
    static Block Build(const Block& previous, int polarity, const QDateTime& target, int countMode,
                       const QList<DigitalGroup>& groups);

    // The digits of all groups together.
    static int TotalDigits(const Block& block);

    // The value a plain group of `bits` digits stores for what the user typed:
    // hexadecimal digits in their own case, each optionally followed by a
    // "." that lights its point, cut or padded with "0" to `bits` digits.
    static QString NormalisedPlainValue(const QString& typed, int bits);

private:
    static void WritePlain(Block& block, int position, const DigitalGroup& group);
    static void WritePositions(Block& block, int position, const QString& type);
};
