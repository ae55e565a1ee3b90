#pragma once

#include <QString>

class NLanguage;
class QTextCursor;
class QWidget;

// The one rule for inserting a file into a rich-text editor by its lower-case
// extension: pictures (one still picture, the first frame of an animation),
// plain text in the PC's code page, RTF, and our own documents (".hf");
// anything else inserts nothing. A file of these kinds that cannot be read is
// reported to the user over `parent` in `language`, with its name and why,
// and so is a file that would make the document too large for its stored
// form. False when nothing was inserted.
namespace RichTextInsert {
bool InsertFile(QTextCursor& caret, const QString& path, QWidget* parent, const NLanguage& language);
}
