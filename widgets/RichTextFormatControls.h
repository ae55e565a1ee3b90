#pragma once

class QComboBox;
class QToolButton;

// The controls of the rich-text format row by the names the editors'
// handlers know them. A form that holds a row inherits these names, as a
// form inherits the controls of its stored layout, and takes the row's.
struct RichTextFormatControls {
    QComboBox *EditFont = nullptr, *EditSize = nullptr, *EditColor = nullptr;
    QToolButton *EditBold = nullptr, *EditItalic = nullptr, *EditUnderline = nullptr;
    QToolButton *EditAlignLeft = nullptr, *EditAlignCenter = nullptr, *EditAlignRight = nullptr,
                *EditAlignNone = nullptr;
    QToolButton *EditValignTop = nullptr, *EditValignBottom = nullptr, *EditValignCenter = nullptr;
};
