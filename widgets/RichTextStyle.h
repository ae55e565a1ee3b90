#pragma once

#include <QColor>
#include <QStringList>

class QAbstractButton;
class QComboBox;
class QFont;
class QTextBlockFormat;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;

// What the rich-text editors share about formats: the four paragraph
// alignments by the index their buttons carry, line spacing in percent,
// character spacing in pixels, which colour entry text shows in, and how
// their text control shows a document.
namespace RichTextStyle {

enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignJustify = 3 };

// Line spacing in percent of the line height; 100 is single spacing.
inline constexpr int SingleSpacing = 100;

// What a paragraph button or the line spacing applies: each format sets its
// one property, so merging it leaves the paragraph's others as they are.
QTextBlockFormat Aligned(int alignment);
QTextBlockFormat LineSpacing(int percent);
int AlignmentOf(const QTextBlockFormat& format);
int LineSpacingOf(const QTextBlockFormat& format);

// Character spacing in whole pixels, which may be negative.
QTextCharFormat CharSpacing(int pixels);
int CharSpacingOf(const QTextCharFormat& format);
// The character formats the font, size and colour lists apply.
QTextCharFormat Family(const QString& family);
QTextCharFormat PointSize(int points);
QTextCharFormat Colour(quint32 windowsColour);
// Bold, italic or underline (Tag 1, 2, 3) on or off; an empty format for
// another Tag.
QTextCharFormat Emphasis(int tag, bool on);

// The character controls an editor has in common.
struct CharControls {
    QComboBox* font;
    QComboBox* size;
    QComboBox* colour;
    QAbstractButton* bold;
    QAbstractButton* italic;
    QAbstractButton* underline;
};
// Shows the caret's format in the controls; what the text does not set
// itself comes from `normal`, the document's normal text.
void ShowCharFormat(const CharControls& controls, const QTextCharFormat& format, const QFont& normal);

// The entry of a colour list (Windows colours as item data) that text in
// `format` shows in; text without a colour of its own is in the normal
// style's red. -1 when no entry has that colour.
int ColourEntry(const QComboBox* box, const QTextCharFormat& format);

// Text shows as on the LEDs: normal text is red on black.
void ShowAsLeds(QTextEdit* editor);

// The document an empty editor starts from: normal text is Arial 10.
QTextDocument* EmptyDocument();

// Gives `editor` the document, in the editor's margins, and frees the one it
// showed when the editor owned it. The caret goes to the start; the editor
// would keep the format typed last across documents, so an empty one starts
// in the normal text style.
void ReplaceDocument(QTextEdit* editor, QTextDocument* document);

// The pop-up menu's commands by Tag: 0 undo, 1 copy, 2 paste, 3 cut.
void EditCommand(QTextEdit* editor, int tag);

// The installed font families, with the Windows names that have a stand-in
// (documents ask for those), sorted.
QStringList FontFamilies();

} // namespace RichTextStyle
