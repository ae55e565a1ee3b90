#include "TNPreviewForm.h"

#include "CrossThreadCall.h"
#include "DispBuffer.h"
#include "LateThreads.h"
#include "NDispThread.h"
#include "NLanguage.h"
#include "PreviewLog.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

#include <cmath>
#include <mutex>

namespace {

// The paint box: shows the part of the screen's picture that needs painting.
class DispBoxWidget : public QWidget
{
public:
    using Paint = std::function<void(QPainter&, const QRect& area)>;

    DispBoxWidget(QWidget* parent, Paint paint) : QWidget(parent), m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        m_paint(painter, event->rect());
    }

private:
    Paint m_paint;
};

constexpr int Margin = 5;
constexpr qreal FallbackRefreshRate = 60;

// A preview whose threads did not end in time. Freeing it joins them, so it
// is freed on a thread of its own, never on the interface thread; it owns
// the screen planes its threads still draw on until then.
void LetEnd(std::unique_ptr<DispBuffer> buffer, std::unique_ptr<NDispThread> display)
{
    struct LatePreview
    {
        std::unique_ptr<DispBuffer> buffer;
        std::unique_ptr<NDispThread> display;
    };
    auto late = std::make_shared<LatePreview>(LatePreview{std::move(buffer), std::move(display)});
    LateThreads::Program().HandOver([late] {
        late->display.reset();
        late->buffer.reset();
        qCInfo(lcPreview) << "a late preview thread has ended";
    });
}

} // namespace

// The display thread's way to the form, cut when the form lets a late
// thread end on its own so that thread never reaches a closed form.
struct TNPreviewForm::FrameSink
{
    std::mutex lock;
    TNPreviewForm* form = nullptr;
};

int TNPreviewForm::StillEnding()
{
    return LateThreads::Program().StillEnding();
}

TNPreviewForm::TNPreviewForm(QWidget* owner, const NLanguage& language, PreviewClock clock)
    : QDialog(owner)
    , m_language(language)
    , m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("NPreviewForm"));
    setModal(true);
    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setAutoFillBackground(true);
    QPalette black = Panel->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel->setPalette(black);
    DispBox = new DispBoxWidget(Panel, [this](QPainter& painter, const QRect& area) {
        if (m_buffer && !m_buffer->Picture().isNull())
            painter.drawImage(area.topLeft(), m_buffer->Picture(), area);
        else
            painter.fillRect(area, Qt::black);
    });
    DispBox->setObjectName(QStringLiteral("DispBox"));
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &TNPreviewForm::ShowLatestFrame);
}

TNPreviewForm::~TNPreviewForm()
{
    FormClose();
}

void TNPreviewForm::Start(const PreviewParams& params)
{
    FormClose();
    m_params = params;
    const QSize bitmap = DispBuffer::BitmapSize(params.width, params.height, params.zoom);
    DispBox->setGeometry(Margin, Margin, bitmap.width(), bitmap.height());
    Panel->setGeometry(0, 0, bitmap.width() + 2 * Margin, bitmap.height() + 2 * Margin);
    setFixedSize(Panel->size());
    m_buffer = std::make_unique<DispBuffer>(params.width, params.height, params.dualColor);
    m_sink = std::make_shared<FrameSink>();
    m_sink->form = this;
    m_display = std::make_unique<NDispThread>(*m_buffer, m_params, m_clock, [sink = m_sink] {
        std::lock_guard guard(sink->lock);
        if (sink->form)
            sink->form->FrameReady();
    });
    m_display->Start();
}

std::chrono::milliseconds TNPreviewForm::FrameInterval() const
{
    const QScreen* shown = screen();
    const qreal rate = shown ? shown->refreshRate() : 0;
    const qreal hertz = std::isfinite(rate) && rate >= 1 ? rate : FallbackRefreshRate;
    // Rounded up: never more than one repaint per refresh.
    return std::chrono::milliseconds(int(std::ceil(1000 / hertz)));
}

// Called on the display thread, once for each change of the screen planes:
// the players step at their own speed, while the picture follows at the
// screen's refresh rate at most.
void TNPreviewForm::FrameReady()
{
    m_frameWaiting = true;
    if (m_repaintPending.exchange(true))
        return;
    CrossThreadCall::Post(this, [this] { ShowLatestFrame(); });
}

bool TNPreviewForm::event(QEvent* event)
{
    return CrossThreadCall::Run(event) || QDialog::event(event);
}

void TNPreviewForm::ShowLatestFrame()
{
    if (m_frameWaiting.exchange(false)) {
        // Only the part of the picture that changed is painted again.
        if (m_buffer) {
            const QRect changed = m_buffer->Refresh(m_params.zoom);
            if (!changed.isEmpty())
                DispBox->update(changed);
        }
        m_frameTimer.start(FrameInterval());
        return;
    }
    m_repaintPending = false;
    // A change reported just before the flag went down posted nothing.
    if (m_frameWaiting && !m_repaintPending.exchange(true))
        ShowLatestFrame();
}

void TNPreviewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TNPreviewForm::FormShow()
{
    setWindowTitle(m_language.GetParam(QStringLiteral("Preview")));
}

void TNPreviewForm::FormClose()
{
    if (!m_display)
        return;
    m_display->Stop();
    if (m_display->JoinFor(StopLimit) && m_display->PlayersEnded()) {
        m_display.reset();
    } else {
        qCWarning(lcPreview).nospace() << "the preview's threads did not stop within " << StopLimit.count()
                                       << " ms; they are left to end on their own";
        {
            std::lock_guard guard(m_sink->lock);
            m_sink->form = nullptr;
        }
        LetEnd(std::move(m_buffer), std::move(m_display));
    }
    m_sink.reset();
    // The screen planes stay for painting; the block is no longer read.
    m_params.programBlock = QByteArray();
}

void TNPreviewForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}
