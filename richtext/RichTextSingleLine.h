#pragma once

class QTextDocument;

// Reduces a document to one line for the effects that keep text on one line:
// tables, frames and horizontal lines go, all paragraphs and line breaks are
// joined into the first paragraph; runs keep their formats, pictures stay.
class RichTextSingleLine
{
public:
    // Whether the document holds anything besides text and pictures, which
    // the reduction would delete (the editor asks before it does that).
    static bool hasOtherItems(const QTextDocument& document);
    // Whether the document is one line already, which the reduction leaves
    // as it is.
    static bool isOneLine(const QTextDocument& document);
    static void apply(QTextDocument& document);
};
