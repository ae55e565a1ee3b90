// What comes back from a controller over the serial line or the network, and
// the firmware files sent to it.
#include "FuzzTarget.h"

#include "DeviceScanRecord.h"
#include "FirmwarePackage.h"
#include "NCommFrame.h"
#include "NCommParser.h"
#include "NetFrame.h"
#include "NetRequest.h"
#include "NetTransfer.h"
#include "ParamReadbackBlock.h"
#include "ScreenParamRecord.h"

#include <QDate>

#include <span>

namespace {

std::span<const std::uint8_t> bytesOf(const QByteArray& input)
{
    return {reinterpret_cast<const std::uint8_t*>(input.constData()), size_t(input.size())};
}

// The serial stream, byte by byte, each completed reply taken and the parser
// reset, as the serial box does.
bool readSerialReplies(const QByteArray& input)
{
    NCommParser parser;
    bool any = false;
    for (const std::uint8_t byte : bytesOf(input)) {
        if (parser.ParseByte(byte)) {
            any = true;
            fuzzTouch(parser.reply().payload);
            parser.Reset();
        }
    }
    return any;
}

// A reply is the host's frame with the status as its first data byte.
QByteArray serialReply(std::uint8_t command, std::uint8_t status, const QByteArray& payload)
{
    return NCommFrame::Build(command, char(status) + payload);
}

QList<QByteArray> serialReplySeeds()
{
    return {serialReply(NCommFrame::ReadParams, 0, ScreenParamRecord::Build(ScreenParamRecord())),
            serialReply(NCommFrame::FirmwareVersion, 0, "V1.02") + serialReply(NCommFrame::Brightness, 1, {}),
            "noise" + serialReply(NCommFrame::ModelCheck, 0, QByteArray(3200, 'm'))};
}

// A datagram or a stream read, frame after frame as the node consumes them,
// every data byte of every reply looked at.
bool readNetReplies(const QByteArray& input)
{
    std::span<const std::uint8_t> rest = bytesOf(input);
    bool any = false;
    while (!rest.empty()) {
        const NetFrame::ParseResult parsed = NetFrame::parseReply(rest);
        if (!parsed.reply)
            break;
        any = true;
        fuzzTouch(QByteArray::fromRawData(reinterpret_cast<const char*>(parsed.reply->data), parsed.reply->length));
        rest = rest.subspan(parsed.reply->frameLength);
    }
    return any;
}

QByteArray netReply(std::uint8_t command, std::uint16_t status, std::uint16_t argB, const QByteArray& data)
{
    const std::vector<std::uint8_t> frame
        = NetFrame::buildRequest(command | NetFrame::kReplyBit, status, argB, bytesOf(data));
    return QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size()));
}

// A 20-byte answer to a scan: MAC, two unread bytes, IP, mask, gateway.
const QByteArray kScanAnswer("\x00\x1a\x2b\x3c\x4d\x5e\x00\x00\xc0\xa8\x01\x14\xff\xff\xff\x00\xc0\xa8\x01\x01", 20);

// A 200-byte parameter block as a controller returns it.
QByteArray readbackBlock()
{
    QByteArray block(ParamReadbackBlock::Size, '\0');
    const char head[] = "QS\x05\x10\x01\x02\x04\x01\x03\x02";
    std::copy_n(head, 10, block.begin());
    const char size[] = "\x00\x80\x00\x20\x01\x00\x01\x06\x00";
    std::copy_n(size, 9, block.begin() + 18);
    return block;
}

QList<QByteArray> netReplySeeds()
{
    return {netReply(1, 0, 0, {}), netReply(4, 0, 0, readbackBlock()) + netReply(2, 9, 7, "tail"),
            netReply(0x25, 0, 1, kScanAnswer) + netReply(0x25, 0, 2, kScanAnswer)};
}

bool readScanAnswer(const QByteArray& input)
{
    const std::optional<DeviceScanRecord> record = DeviceScanRecord::Read(input);
    if (!record)
        return false;
    return !(record->MacText() + record->IpText() + record->MaskText() + record->GatewayText()).isEmpty();
}

bool readReadbackBlock(const QByteArray& input)
{
    return ParamReadbackBlock::Read(input).has_value();
}

bool readScreenParams(const QByteArray& input)
{
    return ScreenParamRecord::Read(input).has_value();
}

QList<QByteArray> screenParamSeeds()
{
    ScreenParamRecord wide;
    wide.width = 2048;
    wide.height = 64;
    wide.colourIndex = 1;
    wide.scanMode = 4;
    wide.use138 = false;
    return {ScreenParamRecord::Build(ScreenParamRecord()), ScreenParamRecord::Build(wide)};
}

// A firmware file on both ways out: the network transfer reads its header
// and then every block, the serial line cuts the body after the header into
// its blocks.
bool readFirmwareFile(const QByteArray& input)
{
    const QString path = fuzzScratchFile(QStringLiteral("firmware.bin"), input);
    NetRequest start;
    start.command = 11;
    const QByteArray name = path.toLocal8Bit();
    start.data.assign(name.cbegin(), name.cend());
    start.data.push_back(0);
    NetTransfer::OpenResult opened = NetTransfer::open(start);
    if (!opened.transfer)
        return false;
    NetTransfer& transfer = *opened.transfer;
    for (int step = 0; step < transfer.blockCount() + 4; ++step) {
        const NetRequest request = transfer.nextRequest(0x7F000001);
        if (transfer.handleReply(std::uint8_t(request.command), 0, request.argB, request.argB).action
            == NetTransfer::Outcome::Finished)
            break;
    }

    if (input.startsWith("QZ") && input.size() >= FirmwarePackage::HeaderSize) {
        const QByteArray body = input.mid(FirmwarePackage::HeaderSize);
        const int blocks = NCommFrame::BlockCount(body.size());
        for (int n = 1; n <= blocks; ++n)
            NCommFrame::BlockData(body, blocks, n);
    }
    return true;
}

QList<QByteArray> firmwareSeeds()
{
    const QDate date(2012, 3, 7);
    return {FirmwarePackage::Package(QByteArray(2500, 'f'), QStringLiteral("1.02"), date, '/', 3),
            FirmwarePackage::Package(QByteArray(10, 'f'), QStringLiteral("12345"), date, '-', 0x41)};
}

} // namespace

void addLineTargets(QList<FuzzTarget>& into)
{
    into << FuzzTarget{"serial_reply", readSerialReplies, serialReplySeeds}
         << FuzzTarget{"net_reply", readNetReplies, netReplySeeds}
         << FuzzTarget{"scan_answer", readScanAnswer, [] { return QList<QByteArray>{kScanAnswer}; }}
         << FuzzTarget{"readback_block", readReadbackBlock, [] { return QList<QByteArray>{readbackBlock()}; }}
         << FuzzTarget{"screen_params", readScreenParams, screenParamSeeds}
         << FuzzTarget{"firmware_header", readFirmwareFile, firmwareSeeds};
}
