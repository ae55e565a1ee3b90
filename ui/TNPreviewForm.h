#pragma once

#include "PreviewClock.h"
#include "PreviewParams.h"

#include <QDialog>

#include <atomic>
#include <chrono>
#include <memory>

class DispBuffer;
class NDispThread;
class NLanguage;
class QWidget;

// The preview window: plays one program as a controller would, with its
// regions, effects and border, on LED dots at the screen's zoom. The form is
// created once and reused; Start() begins a new preview, closing the form
// stops every preview thread and waits until they have ended.
class TNPreviewForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds StopLimit{3000};

    // Previews whose threads had not ended within StopLimit when their form
    // closed and that are still ending on their own.
    static int StillEnding();

    TNPreviewForm(QWidget* owner, const NLanguage& language, PreviewClock clock = PreviewClock::System());
    ~TNPreviewForm() override;

    // Keeps a copy of the record, sizes the form for its zoom and starts the
    // display thread on fresh screen planes. A preview still running is
    // stopped first.
    void Start(const PreviewParams& params);
    bool IsPlaying() const { return m_display != nullptr; }
    // The screen planes of the preview started last; null before the first.
    DispBuffer* Buffer() const { return m_buffer.get(); }

    QWidget* Panel = nullptr;
    QWidget* DispBox = nullptr;

public slots:
    void FormShow();
    // Stops the preview threads and waits until they have ended.
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing the dialog (close button, Esc, accept) ends here.
    void done(int result) override;

private:
    struct FrameSink;

    void FrameReady();

    const NLanguage& m_language;
    PreviewClock m_clock;
    PreviewParams m_params;
    std::unique_ptr<DispBuffer> m_buffer;
    std::unique_ptr<NDispThread> m_display;
    std::shared_ptr<FrameSink> m_sink;
    std::atomic<bool> m_repaintPending{false};
};
