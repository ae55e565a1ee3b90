#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A controller on the far end of a pseudo-terminal. The program under test
// opens portName() like any serial device. The controller reads the line's
// rate from the terminal settings and hears only frames sent at its own rate,
// so the baud-rate detection meets a real mismatch. Frames are decoded from
// the protocol tables here, independently of the program's own codec.
class FakeSerialController
{
public:
    struct Frame {
        std::uint8_t command = 0;
        QByteArray data;
        int baudrate = 0; // the line's rate when the frame was complete
        bool heard = false; // sent at the controller's own rate
    };

    // How to answer one command. By default: status 0, no payload; block
    // frames ('s', 'R') are acknowledged with their own block number.
    struct Reply {
        std::uint8_t status = 0;
        std::optional<QByteArray> payload;
        bool silent = false;
        bool badChecksum = false;
        QByteArray garbageBefore;
        bool byteAtATime = false;
        int cutAfter = -1; // write only this many bytes of the frame
        int delayMs = 0;

        Reply& withStatus(std::uint8_t s) { status = s; return *this; }
        Reply& withPayload(const QByteArray& p) { payload = p; return *this; }
        Reply& asSilence() { silent = true; return *this; }
        Reply& withBadChecksum() { badChecksum = true; return *this; }
        Reply& afterGarbage(const QByteArray& g) { garbageBefore = g; return *this; }
        Reply& aByteAtATime() { byteAtATime = true; return *this; }
        Reply& cutAfterBytes(int n) { cutAfter = n; return *this; }
        Reply& delayedBy(int ms) { delayMs = ms; return *this; }
    };

    explicit FakeSerialController(int baudrate = 57600);
    ~FakeSerialController();
    FakeSerialController(const FakeSerialController&) = delete;
    FakeSerialController& operator=(const FakeSerialController&) = delete;

    bool ok() const { return m_master >= 0; }
    QString portName() const { return m_slaveName; }

    void setBaudrate(int rate) { m_baudrate = rate; }
    int baudrate() const { return m_baudrate; }
    // No answers at all, as if nothing were connected.
    void setSilent(bool silent) { m_silent = silent; }

    // The answer to every later frame with `command`.
    void setReply(std::uint8_t command, const Reply& reply);
    // The answer to the next frame with `command` only; queued answers come
    // before the one set with setReply.
    void queueReply(std::uint8_t command, const Reply& reply);

    // Bytes the controller sends of its own accord.
    void sendRaw(const QByteArray& bytes, bool byteAtATime = false);

    // A reply frame as the controller writes it.
    static QByteArray replyFrame(std::uint8_t command, std::uint8_t status, const QByteArray& payload);

    std::vector<Frame> frames() const;
    std::vector<Frame> heardFrames() const;
    // Waits until at least `count` frames were heard; false on time-out.
    bool waitForHeard(std::size_t count, int timeoutMs) const;
    void clearFrames();

private:
    void run();
    void consume();
    void answer(const Frame& frame);
    void write(const QByteArray& bytes, bool byteAtATime);
    int lineRate() const;
    void pause(int ms);

    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = {-1, -1};
    QString m_slaveName;
    std::atomic<int> m_baudrate;
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_stop{false};

    QByteArray m_input;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Frame> m_frames;
    std::map<std::uint8_t, Reply> m_replies;
    std::map<std::uint8_t, std::deque<Reply>> m_queued;

    std::mutex m_writeMutex;
    std::thread m_thread;
};
