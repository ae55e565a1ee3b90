#pragma once

#include "LanguageMessage.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QTextCursor;
class QTextDocument;

// The stored form of a rich-text document: the ".hf" files and the rich-text
// content of regions. A 4-byte magic "VMRT", then one CBOR map with the
// format version, the document's default font and root-frame format (margins,
// background), the pictures as PNG bytes and the body: blocks with their
// runs, tables with spans and cell formats, and nested frames. Every format
// property the editor can set is kept; anything else is left out on writing
// and refused on reading.
class RichTextFormat
{
public:
    static constexpr int Version = 1;

    // Limits of the reader; stored documents never come near them.
    static constexpr qsizetype MaxBytes = 32 * 1024 * 1024;
    static constexpr int MaxDepth = 8;               // frames and tables inside each other
    static constexpr int MaxBlocks = 100000;
    static constexpr qsizetype MaxTextLength = 4 * 1024 * 1024;
    static constexpr int MaxTableCells = 10000;
    static constexpr int MaxPictures = 1000;
    static constexpr int MaxPictureSide = 8192;
    // Messages give pixel counts in these units ("16 million pixels").
    static constexpr qint64 MegaPixel = 1024 * 1024;
    static constexpr qint64 MaxPicturePixels = 16 * MegaPixel;

    struct ReadResult
    {
        std::unique_ptr<QTextDocument> document; // set when the read succeeded
        LanguageMessage error;                   // what was wrong otherwise
        bool ok() const { return document != nullptr; }
    };

    static QByteArray magic();
    // Whether `bytes` claims to be in this format (starts with the magic).
    static bool hasMagic(const QByteArray& bytes);

    static QByteArray write(const QTextDocument& document);
    static ReadResult read(const QByteArray& bytes);

    // Inserts a document this class or the RTF reader made at `cursor`,
    // together with its pictures. Both name pictures by their bytes, so the
    // names never clash with other pictures the target holds already.
    static void insert(const QTextDocument& document, QTextCursor& cursor);
};
