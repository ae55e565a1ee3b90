// Pictures and hypertext items: every picture is stretched to the region,
// every frame of a GIF is a page, and ".hf" documents are laid out as text.

#include "LedPlanes.h"
#include "NDispData.h"
#include "NqzRegion.h"
#include "PictureReader.h"
#include "RenderLog.h"
#include "RichTextFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTextDocument>

namespace {

bool isPicturePath(const QString& lowerPath)
{
    for (const char* extension : {".jpg", ".jpeg", ".gif", ".png", ".bmp"}) {
        if (lowerPath.endsWith(QLatin1String(extension)))
            return true;
    }
    return false;
}

bool isGifPath(const QString& path)
{
    return path.toLower().endsWith(QLatin1String(".gif"));
}

} // namespace

// The picture stretched (nearest pixel, no smoothing, aspect not kept) into
// the region's own columns of a page bitmap.
bool NDispData::AppendPicturePage(const QImage& picture)
{
    QImage page = NewPageBitmap();
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(LedPlanes::leadingColumns(m_rect.left()), 0, m_rect.width(), m_rect.height()), picture);
    }
    if (!BitmapToPlanes(page, m_page, GetPicScanRange(), GetPicFilterColor()))
        return false;
    m_output.append(m_page);
    return true;
}

int NDispData::RenderPicture(const QString& path, const QImage* bitmap)
{
    m_output.clear();
    m_lastError = {};
    if (m_rect.width() <= 0 || m_rect.height() <= 0)
        return 0;
    if (bitmap)
        return AppendPicturePage(*bitmap) ? 1 : 0;
    return RenderPictureFrames(path);
}

// Later GIF frames are painted over a canvas that keeps what the earlier
// ones showed, so a frame's transparent parts show the frames before it.
int NDispData::RenderPictureFrames(const QString& path)
{
    PictureReader reader;
    QImage frame;
    if (!reader.open(path, isGifPath(path)) || !reader.readFrame(frame)) {
        m_lastError = reader.error();
        return 0;
    }
    int pages = AppendPicturePage(frame) ? 1 : 0;
    if (reader.frameCount() == 1)
        return pages;

    QImage canvas(frame.size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.drawImage(canvas.rect(), frame);
    for (int i = 1; i < reader.frameCount(); ++i) {
        if (!reader.readFrame(frame)) {
            m_lastError = reader.error();
            break;
        }
        painter.drawImage(canvas.rect(), frame);
        if (AppendPicturePage(canvas))
            ++pages;
    }
    return pages;
}

int NDispData::RenderHypertextItem(const NqzRegion& region, int index, bool dualColor)
{
    m_output.clear();
    m_lastError = {};
    const NQZITEM* item = region.GetItem(index);
    if (!item)
        return 0;
    const QFileInfo file(item->text);
    if (!file.isFile())
        return -1;
    SetRegion(QRect(int(region.RegionX), int(region.RegionY), int(region.RegionW), int(region.RegionH)), item->valign,
              quint32(item->dispEffect), dualColor);

    const QString lowerPath = item->text.toLower();
    if (isPicturePath(lowerPath))
        return RenderPicture(item->text);
    if (!lowerPath.endsWith(QLatin1String(".hf")))
        return 0;

    if (file.size() > PictureReader::MaxFileBytes) {
        m_lastError = LanguageMessage("DocTooLarge", PictureReader::MaxFileBytes).about(item->text);
        return 0;
    }
    QFile in(item->text);
    if (!in.open(QIODevice::ReadOnly)) {
        m_lastError = LanguageMessage("FileNotOpened", in.errorString()).about(item->text);
        return 0;
    }
    RichTextFormat::ReadResult loaded = RichTextFormat::read(in.readAll());
    if (!loaded.ok()) {
        m_lastError = loaded.error.about(item->text);
        qCInfo(lcRender) << "document not shown:" << m_lastError;
        return 0;
    }
    return RenderText(std::move(loaded.document));
}
