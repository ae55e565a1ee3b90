/*
 * Checks a picture file and hands out its frames as QImages, one at a time. open() resets the
 * object, tests the file and the announced size, and sets how many frames may be read; readFrame()
 * counts up to that number, so open() has to succeed first. Both report trouble through fail(),
 * which keeps a message about the path and returns false for the caller to pass on.
 */
#include "PictureReader.h"

#include "RenderLog.h"

#include <QFileInfo>

#include <algorithm>

// `detail`, the decoder's own words, goes to the log only.
bool PictureReader::fail(const LanguageMessage& message, const QString& detail)
{
    m_error = message.about(m_path);
    qCInfo(lcRender).noquote() << m_error << detail;
    return false;
}

bool PictureReader::tooLarge(QSize size)
{
    return fail(LanguageMessage("PictureTooLarge", size.width(), size.height(), MaxSide, MaxPixels / (1024 * 1024)));
}

bool PictureReader::open(const QString& path, bool animated)
{
    m_reader.reset();
    m_error = {};
    m_path = path;
    m_frameCount = 0;
    m_framesRead = 0;

    const QFileInfo info(path);
    if (!info.isFile())
        return fail(LanguageMessage("FileMissing"));
    if (info.size() > MaxFileBytes)
        return fail(LanguageMessage("PictureFileTooLarge", MaxFileBytes / (1024 * 1024)));

    m_reader = std::make_unique<QImageReader>(path);
    m_reader->setDecideFormatFromContent(true);
    // QImageReader takes this limit in megabytes: MaxPixels at 4 bytes each are 64, and the extra
    // one gives a picture of exactly MaxPixels some room.
    m_reader->setAllocationLimit(int(MaxPixels * 4 / (1024 * 1024)) + 1);
    if (!m_reader->canRead())
        return fail(LanguageMessage("PictureNotReadable"), m_reader->errorString());
    const QSize size = m_reader->size();
    if (!size.isValid() || size.isEmpty())
        return fail(LanguageMessage("PictureNotReadable"), QStringLiteral("no readable size"));
    // Both limits are needed: 8192 x 8192 passes the side limit but has four times MaxPixels.
    if (size.width() > MaxSide || size.height() > MaxSide || qint64(size.width()) * size.height() > MaxPixels)
        return tooLarge(size);

    m_frameCount = 1;
    if (animated && m_reader->supportsAnimation()) {
        const int count = m_reader->imageCount();
        if (count > MaxFrames)
            return fail(LanguageMessage("PictureTooManyFrames", MaxFrames));
        // The count is 0 when the format cannot tell it; the file then still gives one frame.
        m_frameCount = std::max(1, count);
    }
    return true;
}

bool PictureReader::readFrame(QImage& frame)
{
    if (!m_reader || m_framesRead >= m_frameCount)
        return fail(LanguageMessage("PictureNotReadable"), QStringLiteral("no further frame"));
    if (!m_reader->read(&frame) || frame.isNull())
        return fail(LanguageMessage("PictureNotReadable"), m_reader->errorString());
    // The decoder's frames may be larger than the size it announced.
    if (frame.width() > MaxSide || frame.height() > MaxSide || qint64(frame.width()) * frame.height() > MaxPixels)
        return tooLarge(frame.size());
    ++m_framesRead;
    return true;
}
