#include "TNPreviewForm.h"

#include "DispBuffer.h"
#include "NDispThread.h"
#include "NLanguage.h"
#include "PreviewLog.h"

#include <QPainter>
#include <QShowEvent>

namespace {

// The paint box: shows the screen planes as LED dots, converted under the
// screen lock each time it is painted.
class DispBoxWidget : public QWidget
{
public:
    DispBoxWidget(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_paint(painter);
    }

private:
    std::function<void(QPainter&)> m_paint;
};

constexpr int Margin = 5;

} // namespace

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
    DispBox = new DispBoxWidget(Panel, [this](QPainter& painter) {
        if (m_buffer)
            painter.drawImage(0, 0, m_buffer->Snapshot(m_params.zoom));
        else
            painter.fillRect(DispBox->rect(), Qt::black);
    });
    DispBox->setObjectName(QStringLiteral("DispBox"));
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
    m_display = std::make_unique<NDispThread>(*m_buffer, m_params, m_clock, [this] { FrameReady(); });
    m_display->Start();
}

// Called on the display thread: keeps at most one repaint request queued.
void TNPreviewForm::FrameReady()
{
    if (m_repaintPending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        DispBox,
        [this] {
            m_repaintPending = false;
            DispBox->update();
        },
        Qt::QueuedConnection);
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
    if (!m_display->JoinFor(StopLimit))
        qCWarning(lcPreview) << "the preview's display thread did not end in time; waiting for it";
    m_display.reset();
    // The screen planes stay for painting; the block is no longer read.
    m_params.programBlock = QByteArray();
}

void TNPreviewForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}
