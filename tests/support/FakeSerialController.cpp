/*
 * Plays a controller at the master end of a pty, on a thread of its own: bytes from the program
 * gather in m_input, are cut into checked frames, recorded, and answered when the line's rate
 * matches the controller's. The scripted replies and the recorded frames are shared with the
 * test's thread under m_mutex, while m_writeMutex keeps the bytes of two writers apart. m_input is
 * touched by the controller's thread alone and needs no lock. A reply has to be set before the
 * program sends the command it is meant for.
 */
#include "FakeSerialController.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A rate outside this table gives 0, so frames sent at it do not match a controller set to one of
// the listed rates.
int rateOf(speed_t speed)
{
    switch (speed) {
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

std::uint16_t sum16(const QByteArray& bytes)
{
    // The cast matters where char is signed: 0xAA would otherwise count as -86. The sum is kept
    // modulo 65536; "QZ" alone gives 0x51 + 0x5A = 0xAB.
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<unsigned char>(c);
    return static_cast<std::uint16_t>(sum);
}

} // namespace

FakeSerialController::FakeSerialController(int baudrate)
    : m_baudrate(baudrate)
{
    char name[128] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        // With both descriptors at -1, ok() is false; no thread is started.
        m_master = m_slave = -1;
        return;
    }
    m_slaveName = QString::fromLocal8Bit(name);
    // The slave stays open here too, so the master keeps working while the
    // program closes and reopens its end. Raw until the program sets its own.
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // The pipe lets the destructor wake poll() without waiting for its time-out.
    if (::pipe(m_wake) != 0) {
        ::close(m_master);
        ::close(m_slave);
        m_master = m_slave = -1;
        return;
    }
    // Started last, since run() needs both the pty and the pipe from its first step.
    m_thread = std::thread([this] { run(); });
}

FakeSerialController::~FakeSerialController()
{
    // The flag goes up before the wake-up byte is written, so the woken loop finds it set and
    // ends. It also ends a write() that is retrying on a full pty.
    m_stop = true;
    if (m_thread.joinable()) {
        const char c = 0;
        [[maybe_unused]] const auto n = ::write(m_wake[1], &c, 1);
        m_thread.join();
    }
    // Closed only after the join, because the thread uses them until then.
    for (int fd : {m_master, m_slave, m_wake[0], m_wake[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void FakeSerialController::setReply(std::uint8_t command, const Reply& reply)
{
    std::lock_guard lock(m_mutex);
    m_replies[command] = reply;
}

void FakeSerialController::queueReply(std::uint8_t command, const Reply& reply)
{
    std::lock_guard lock(m_mutex);
    m_queued[command].push_back(reply);
}

std::vector<FakeSerialController::Frame> FakeSerialController::frames() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

std::vector<FakeSerialController::Frame> FakeSerialController::heardFrames() const
{
    std::lock_guard lock(m_mutex);
    std::vector<Frame> heard;
    for (const Frame& f : m_frames) {
        if (f.heard)
            heard.push_back(f);
    }
    return heard;
}

bool FakeSerialController::waitForHeard(std::size_t count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // The count is taken afresh under the lock at each wake-up. Frames heard before the call count
    // too, unless clearFrames() has removed them.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        std::size_t heard = 0;
        for (const Frame& f : m_frames)
            heard += f.heard ? 1 : 0;
        return heard >= count;
    });
}

void FakeSerialController::clearFrames()
{
    std::lock_guard lock(m_mutex);
    m_frames.clear();
}

int FakeSerialController::lineRate() const
{
    // A pty master reports the terminal settings its slave was given.
    termios tio{};
    if (::tcgetattr(m_master, &tio) != 0)
        return 0;
    return rateOf(::cfgetospeed(&tio));
}

void FakeSerialController::run()
{
    pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    while (!m_stop) {
        // A time-out and an error both lead back to the test of m_stop.
        if (::poll(fds, 2, 200) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            char buffer[4096];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0) {
                m_input.append(buffer, n);
                consume();
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            pause(10); // the program's end is closed; nothing to read
        }
    }
}

// Host frames: "QZ", length L (big-endian), 0x0B, 0, 0, 0, command, data,
// checksum of bytes 0..L-4 (big-endian), 0xAA.
void FakeSerialController::consume()
{
    for (;;) {
        const qsizetype start = m_input.indexOf("QZ");
        if (start < 0) {
            // A Q at the very end may be the first half of a marker split across two reads, so it
            // is kept; other bytes without a marker are dropped.
            m_input = m_input.endsWith('Q') ? QByteArray("Q") : QByteArray();
            return;
        }
        m_input.remove(0, start);
        if (m_input.size() < 4)
            return;
        const int length = (static_cast<unsigned char>(m_input[2]) << 8) | static_cast<unsigned char>(m_input[3]);
        // Twelve bytes make a frame without data: 8 of header, the command, 2 of checksum and the
        // 0xAA.
        if (length < 12) {
            m_input.remove(0, 1);
            continue;
        }
        // The unfinished frame stays in m_input until a later read completes it.
        if (m_input.size() < length)
            return;
        const QByteArray raw = m_input.left(length);
        const std::uint16_t checksum = static_cast<std::uint16_t>(
            (static_cast<unsigned char>(raw[length - 3]) << 8) | static_cast<unsigned char>(raw[length - 2]));
        // On a mismatch only the Q goes, not the claimed length, so a real frame that begins
        // inside the false one is still found.
        if (static_cast<unsigned char>(raw[length - 1]) != 0xAA || checksum != sum16(raw.left(length - 3))) {
            m_input.remove(0, 1);
            continue;
        }
        m_input.remove(0, length);

        Frame frame;
        frame.command = static_cast<std::uint8_t>(raw[8]);
        // A length of 21 leaves 9 data bytes, at offsets 9 to 17, ahead of the checksum at 18 and
        // 19.
        frame.data = raw.mid(9, length - 12);
        // The rate is the one in force when the frame is decoded, not when its bytes were sent.
        frame.baudrate = lineRate();
        frame.heard = frame.baudrate == m_baudrate;
        {
            // Recorded before it is answered, so a test that has seen the answer also finds the
            // frame. Frames at a wrong rate are recorded too, with heard false.
            std::lock_guard lock(m_mutex);
            m_frames.push_back(frame);
        }
        m_changed.notify_all();
        if (frame.heard && !m_silent)
            answer(frame);
    }
}

void FakeSerialController::answer(const Frame& frame)
{
    Reply reply;
    {
        std::lock_guard lock(m_mutex);
        auto queued = m_queued.find(frame.command);
        // A used-up queue stays in the map, hence the test for empty before front().
        if (queued != m_queued.end() && !queued->second.empty()) {
            reply = queued->second.front();
            queued->second.pop_front();
        } else if (auto set = m_replies.find(frame.command); set != m_replies.end()) {
            reply = set->second;
        }
    }
    if (reply.silent)
        return;

    // A payload set in the reply wins even when it is empty; the block number is only the default.
    QByteArray payload;
    if (reply.payload)
        payload = *reply.payload;
    else if ((frame.command == 's' || frame.command == 'R') && frame.data.size() >= 9)
        payload = frame.data.mid(7, 2); // block data: the block number at offset 7

    QByteArray bytes = replyFrame(frame.command, reply.status, payload);
    // The last byte but one is the checksum's low half, and XOR with a non-zero value is sure to
    // change it. This comes before the cut, while that position still holds the checksum.
    if (reply.badChecksum)
        bytes[bytes.size() - 2] = static_cast<char>(bytes[bytes.size() - 2] ^ 0x5A);
    if (reply.cutAfter >= 0)
        bytes.truncate(reply.cutAfter);
    // The delay holds up the controller's own thread, so later frames wait unread until this
    // answer is out.
    pause(reply.delayMs);
    write(reply.garbageBefore + bytes, reply.byteAtATime);
}

// Reply frames: the host layout with the status as the first data byte.
QByteArray FakeSerialController::replyFrame(std::uint8_t command, std::uint8_t status, const QByteArray& payload)
{
    // One more than the host's 12, for the status: a 2-byte payload gives 15, sent as 0x00 0x0F.
    const int length = static_cast<int>(payload.size()) + 13;
    QByteArray bytes;
    bytes.append('Q').append('Z');
    bytes.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF));
    bytes.append(static_cast<char>(0x0B)).append(3, '\0');
    bytes.append(static_cast<char>(command)).append(static_cast<char>(status)).append(payload);
    const std::uint16_t checksum = sum16(bytes);
    bytes.append(static_cast<char>(checksum >> 8)).append(static_cast<char>(checksum & 0xFF));
    bytes.append(static_cast<char>(0xAA));
    return bytes;
}

void FakeSerialController::sendRaw(const QByteArray& bytes, bool byteAtATime)
{
    write(bytes, byteAtATime);
}

void FakeSerialController::write(const QByteArray& bytes, bool byteAtATime)
{
    // Held for the whole sequence, so sendRaw() from a test cannot land in the middle of an
    // answer.
    std::lock_guard lock(m_writeMutex);
    const qsizetype step = byteAtATime ? 1 : bytes.size();
    // The master is non-blocking, so a write may take only part of the bytes or none; `at` moves
    // by what was really taken.
    for (qsizetype at = 0; at < bytes.size() && !m_stop;) {
        const ssize_t n = ::write(m_master, bytes.constData() + at, static_cast<size_t>(std::min(step, bytes.size() - at)));
        if (n > 0)
            at += n;
        else
            pause(1); // the pty is full for now
        if (byteAtATime)
            pause(1);
    }
}

void FakeSerialController::pause(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
