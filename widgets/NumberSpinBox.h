#pragma once

#include <QSpinBox>

// A spin edit that takes a typed number beyond its range as the nearest end
// of the range, shown at once, as the number edits do; a plain spin edit
// drops the key instead, so the edit keeps a value the user did not type.
class NumberSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    NumberSpinBox(QWidget* parent, int minimum, int maximum);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
};
