#pragma once

#include "LanguageMessage.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <memory>

// Reads a picture file (BMP, JPEG, PNG, GIF with its frames) for a region
// without trusting it: the file's size, the picture's dimensions and the
// number of frames are checked before anything is decoded, and a file that
// cannot be read gives a message about the file instead of a picture.
class PictureReader
{
public:
    // Limits on what a picture may ask the renderer to decode.
    static constexpr qint64 MaxFileBytes = 64ll * 1024 * 1024;
    static constexpr int MaxSide = 8192;
    static constexpr qint64 MaxPixels = 16ll * 1024 * 1024;
    static constexpr int MaxFrames = 1000;

    // Opens `path`; `animated` asks for every frame of a GIF.
    bool open(const QString& path, bool animated);
    const LanguageMessage& error() const { return m_error; }

    // Frames the file holds: 1 for a still picture.
    int frameCount() const { return m_frameCount; }
    // The next frame as the decoder composes it (with the earlier frames
    // where it is transparent); false, with error() set, when none is left.
    bool readFrame(QImage& frame);

private:
    bool fail(const LanguageMessage& message, const QString& detail = {});
    bool tooLarge(QSize size);

    std::unique_ptr<QImageReader> m_reader;
    QString m_path;
    LanguageMessage m_error;
    int m_frameCount = 0;
    int m_framesRead = 0;
};
