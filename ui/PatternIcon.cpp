/*
 * Provides an icon that has its pattern drawn only when a picture or a size is first asked for.
 * Each request of the engine goes through Drawn(), which keeps the result in an ordinary icon and
 * passes the request on to it.
 */
#include "PatternIcon.h"

#include "VantileBinding.h"

#include <QIconEngine>
#include <QPixmap>

namespace {

class PatternIconEngine : public QIconEngine
{
public:
    PatternIconEngine(int kind, int index) : m_kind(kind), m_index(index) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn().availableSizes(mode, state);
    }
    // A copy takes over the picture if it is already drawn; otherwise it draws its own when first
    // used.
    QIconEngine* clone() const override { return new PatternIconEngine(*this); }

private:
    const QIcon& Drawn()
    {
        if (!m_drawn) {
            m_icon = QIcon(QPixmap::fromImage(GetMagicBitmap(m_kind, m_index)));
            m_drawn = true;
        }
        return m_icon;
    }

    int m_kind;
    int m_index;
    bool m_drawn = false;
    QIcon m_icon;
};

} // namespace

QIcon PatternIcon(int kind, int index)
{
    // The icon takes ownership of the engine.
    return QIcon(new PatternIconEngine(kind, index));
}
