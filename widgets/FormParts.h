#pragma once

#include <QtGlobal>

#include <array>

class NLanguage;
class QComboBox;
class QLineEdit;
class QWidget;

// Small controls many forms share: the red, green and yellow colour list and
// the number edit.
namespace FormParts {

// The Windows colours of the colour lists, by the index a region stores:
// red, green, yellow.
inline constexpr std::array<quint32, 3> Colours{0x0000FF, 0x008000, 0x0099FF};

// Empties `box` and fills it with the language's "Red", "Green" and
// "Yellow", each with its swatch and its Windows colour as item data, then
// selects `index` (nothing when it is not in the list).
void FillColours(QComboBox* box, const NLanguage& language, int index);

// A right-aligned edit that takes only digits, at most `digits` of them.
QLineEdit* NumberEdit(QWidget* parent, int digits);

} // namespace FormParts
