#include "NumberSpinBox.h"

#include <QRegularExpression>

NumberSpinBox::NumberSpinBox(QWidget* parent, int minimum, int maximum) : QSpinBox(parent)
{
    setRange(minimum, maximum);
    // A number short of the range (a width of 0) is still being typed; it
    // becomes the nearest end when the edit is left.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

// A number beyond the range, also one too long for any integer, becomes the
// nearest end; everything else follows the spin edit's own rule.
QValidator::State NumberSpinBox::validate(QString& input, int& pos) const
{
    static const QRegularExpression number(QStringLiteral("^(-?)(\\d+)$"));
    const QString typed = input.mid(prefix().size(), input.size() - prefix().size() - suffix().size()).trimmed();
    const QRegularExpressionMatch match = number.match(typed);
    if (match.hasMatch()) {
        const bool negative = !match.captured(1).isEmpty();
        bool fits = false;
        const qint64 value = typed.toLongLong(&fits);
        int limit = 0;
        if (!negative && (!fits || value > maximum()) && maximum() >= 0)
            limit = maximum();
        else if (negative && (!fits || value < minimum()) && minimum() < 0)
            limit = minimum();
        else
            return QSpinBox::validate(input, pos);
        input = prefix() + QString::number(limit) + suffix();
        pos = int(input.size() - suffix().size());
        return QValidator::Acceptable;
    }
    return QSpinBox::validate(input, pos);
}
