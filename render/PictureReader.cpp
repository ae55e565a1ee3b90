#include "PictureReader.h"

#include "RenderLog.h"

#include <QFileInfo>

#include <algorithm>

bool PictureReader::fail(const QString& text)
{
    m_error = text;
    qCInfo(lcRender).noquote() << text;
    return false;
}

bool PictureReader::open(const QString& path, bool animated)
{
    m_reader.reset();
    m_error.clear();
    m_path = path;
    m_frameCount = 0;
    m_framesRead = 0;

    const QFileInfo info(path);
    if (!info.isFile())
        return fail(QStringLiteral("Picture \"%1\" does not exist.").arg(path));
    if (info.size() > MaxFileBytes)
        return fail(QStringLiteral("Picture \"%1\" is larger than %2 MB.").arg(path).arg(MaxFileBytes / (1024 * 1024)));

    m_reader = std::make_unique<QImageReader>(path);
    m_reader->setDecideFormatFromContent(true);
    m_reader->setAllocationLimit(int(MaxPixels * 4 / (1024 * 1024)) + 1);
    if (!m_reader->canRead())
        return fail(QStringLiteral("Picture \"%1\" cannot be read: %2").arg(path, m_reader->errorString()));
    const QSize size = m_reader->size();
    if (!size.isValid() || size.isEmpty())
        return fail(QStringLiteral("Picture \"%1\" has no readable size.").arg(path));
    if (size.width() > MaxSide || size.height() > MaxSide || qint64(size.width()) * size.height() > MaxPixels)
        return fail(QStringLiteral("Picture \"%1\" is too large (%2 x %3 pixels).")
                        .arg(path).arg(size.width()).arg(size.height()));

    m_frameCount = 1;
    if (animated && m_reader->supportsAnimation()) {
        const int count = m_reader->imageCount();
        if (count > MaxFrames)
            return fail(QStringLiteral("Picture \"%1\" has more than %2 frames.").arg(path).arg(MaxFrames));
        m_frameCount = std::max(1, count);
    }
    return true;
}

bool PictureReader::readFrame(QImage& frame)
{
    if (!m_reader || m_framesRead >= m_frameCount)
        return fail(QStringLiteral("Picture \"%1\" has no further frame.").arg(m_path));
    if (!m_reader->read(&frame) || frame.isNull())
        return fail(QStringLiteral("Picture \"%1\" cannot be read: %2").arg(m_path, m_reader->errorString()));
    // The decoder's frames may be larger than the size it announced.
    if (frame.width() > MaxSide || frame.height() > MaxSide || qint64(frame.width()) * frame.height() > MaxPixels)
        return fail(QStringLiteral("Picture \"%1\" is too large.").arg(m_path));
    ++m_framesRead;
    return true;
}
