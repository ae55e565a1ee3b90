#pragma once

#include "PreviewClock.h"
#include "PreviewParams.h"

#include <QDialog>
#include <QTimer>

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
    // The record of the preview started last.
    const PreviewParams& Params() const { return m_params; }
    // The screen planes of the preview started last; null before the first.
    DispBuffer* Buffer() const { return m_buffer.get(); }
    // The least time between two repaints: one refresh of the form's screen.
    std::chrono::milliseconds FrameInterval() const;

    QWidget* Panel = nullptr;
    QWidget* DispBox = nullptr;

public slots:
    void FormShow();
    // Stops the preview threads and waits until they have ended.
    void FormClose();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Every way of closing the dialog (close button, Esc, accept) ends here.
    void done(int result) override;

private:
    struct FrameSink;

    void FrameReady();
    // On the user-interface thread: shows the planes as they are now, unless
    // a frame was shown less than a refresh ago; the pacing timer then
    // shows whatever is latest when the refresh is over.
    void ShowLatestFrame();

    const NLanguage& m_language;
    PreviewClock m_clock;
    PreviewParams m_params;
    std::unique_ptr<DispBuffer> m_buffer;
    std::unique_ptr<NDispThread> m_display;
    std::shared_ptr<FrameSink> m_sink;
    // Set while a request to show a frame is queued or the pacing timer
    // runs, so the display thread posts nothing more meanwhile.
    std::atomic<bool> m_repaintPending{false};
    // Set by the display thread for every change not shown yet.
    std::atomic<bool> m_frameWaiting{false};
    QTimer m_frameTimer;
};
