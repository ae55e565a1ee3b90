/*
 * Tests the firmware dialog over a serial line whose other end is a fake controller, checking both
 * the coloured lines the user sees and the frames that went out. A test writes a file with
 * Choose(), opens the dialog with Show() and clicks a button; the injected chooser then hands over
 * the path in `chosen`. Results arrive through the event loop, so the tests wait for a line or a
 * frame before they compare. Reports that the dialog does not take itself land in `mainTexts`.
 */
#include "FakeSerialController.h"
#include "FirmwareTestFile.h"
#include "GivenPortList.h"
#include "NCommBox.h"
#include "NetDialogTestLanguage.h"
#include "NqzFile.h"
#include "TUpdateFirmwareForm.h"
#include "TestWait.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr quint32 SerialModel = 0;  // QZ-T3: serial only
constexpr quint32 NetworkModel = 3; // QZ-T1: Ethernet only
// qRgb() gives full opacity, as does QColor::rgb() in Lines(), so the two can be compared
// directly.
constexpr QRgb Orange = qRgb(0xFF, 0x66, 0x00);
constexpr QRgb Green = qRgb(0, 0x80, 0);
constexpr QRgb Red = qRgb(0xFF, 0, 0);

// One line of the feedback text with its colour. The defaulted comparison lets whole lists of
// lines be checked at once.
struct Line {
    QString text;
    QRgb colour;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Line.
// It prints the colour in hex, which makes a wrong colour easy to recognise.
void PrintTo(const Line& line, std::ostream* os)
{
    *os << '"' << line.text.toStdString() << "\" #" << std::hex << line.colour;
}

// The dialog over the serial box, with the fake controller on the other end
// of a pseudo-terminal and a file chooser that hands out files of the test.
class UpdateFirmwareFormTest : public ::testing::Test
{
protected:
    // The controller has to exist before the box, which is given its port name. The default sink
    // records what would go to the main window, and the wait makes sure the line is open before a
    // test sends.
    void SetUp() override
    {
        ASSERT_TRUE(language.loaded());
        controller = std::make_unique<FakeSerialController>(57600);
        ASSERT_TRUE(controller->ok());
        box = std::make_unique<NCommBox>(language.get(), std::make_shared<GivenPortList>(QStringList{controller->portName()}));
        box->SetDefaultStatusSink([this](const QString& text, WinColor) { mainTexts << text; });
        box->SetPortName(controller->portName());
        box->SetActive(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->IsOpen(); }, kWaitLimitMs));
        screen.type = SerialModel;
    }

    // Taken down from user to used: the dialog works with the box, and the box with the
    // controller's port.
    void TearDown() override
    {
        form.reset();
        box.reset();
        controller.reset();
    }

    // Without a screen, the context's currentScreen stays unset. The chooser reads `chosen` at the
    // moment of the click, so a test may pick another file after the dialog is open.
    void Show(bool withScreen = true)
    {
        DeviceDialogContext context(*box, language.get());
        if (withScreen)
            context.currentScreen = [this] { return &screen; };
        form = std::make_unique<TUpdateFirmwareForm>(nullptr, context, [this](const QString& filter) {
            filters << filter;
            return chosen;
        });
        form->show();
    }

    // Overwrites the same file on each call. The file is closed on return, so its bytes are on
    // disk before the dialog reads them.
    void Choose(const QByteArray& bytes)
    {
        chosen = dir.filePath(QStringLiteral("firmware.bin"));
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::vector<Line> Lines() const
    {
        std::vector<Line> lines;
        for (QTextBlock block = form->Feedback->document()->begin(); block.isValid(); block = block.next()) {
            // An empty block has no fragment to take a colour from, so it is skipped first. The
            // colour is that of the first fragment and stands for the whole line.
            if (block.text().isEmpty())
                continue;
            const QRgb colour = block.begin().fragment().charFormat().foreground().color().rgb();
            lines.push_back({block.text(), colour});
        }
        return lines;
    }

    // Looks for an exact match among all lines while the event loop runs, so later lines do not
    // hide the one waited for.
    bool WaitForLine(const QString& text, int ms = kWaitLimitMs)
    {
        return QTest::qWaitFor(
            [&] {
                for (const Line& line : Lines())
                    if (line.text == text)
                        return true;
                return false;
            },
            ms);
    }

    // Empty, not busy: Qt draws a bar whose range is empty as busy.
    bool BarIsEmpty() const
    {
        const QProgressBar* bar = form->updateProgress;
        return bar->maximum() > bar->minimum() && bar->value() == bar->minimum();
    }

    static QString T(const QString& key) { return NetDialogTestLanguage::T(key); }

    NetDialogTestLanguage language;
    std::unique_ptr<FakeSerialController> controller;
    std::unique_ptr<NCommBox> box;
    NqzFile screen;
    QTemporaryDir dir;
    // The path the chooser returns; empty stands for a cancelled file dialog.
    QString chosen;
    QStringList filters;
    // Reports that reached the box's default sink and not the dialog.
    QStringList mainTexts;
    std::unique_ptr<TUpdateFirmwareForm> form;
};

TEST_F(UpdateFirmwareFormTest, captionsComeFromTheLanguage)
{
    Show();
    EXPECT_EQ(form->windowTitle(), T("mUpdateFirmware"));
    EXPECT_EQ(form->getVersion->text(), T("GetFirmwareVersion"));
    EXPECT_EQ(form->updateFirmware->text(), T("mUpdateFirmware"));
    // This caption is fixed text, unlike the three above, which are looked up in the language.
    EXPECT_EQ(form->AdvGlowButton3->text(), QStringLiteral("写入字库"));
}

TEST_F(UpdateFirmwareFormTest, firmwareGoesOutBlockByBlockWithTheBarFollowing)
{
    // 20 header bytes and 3072 body bytes are one block; one more makes two.
    Choose(firmwareFile(3072 + 1));
    Show();
    std::vector<int> positions;
    // Connected after Show() so that just the changes made by the transfer are recorded. The bar
    // already stands at its minimum, and Qt does not signal a value that stays the same, so the
    // list begins with 1.
    QObject::connect(form->updateProgress, &QProgressBar::valueChanged, [&](int value) { positions.push_back(value); });
    QTest::mouseClick(form->updateFirmware, Qt::LeftButton);
    EXPECT_EQ(filters, QStringList{QStringLiteral("bin ( *.bin )|*.bin")});
    EXPECT_EQ(form->updateProgress->maximum(), 2);
    ASSERT_TRUE(WaitForLine(T("UpdateFirmwareFinished")));

    EXPECT_EQ(Lines(), (std::vector<Line>{
                           {"Version :V3.00    Time : 2012/03/04", Orange},
                           {"Module Type :20", Orange},
                           {T("ConnectionSuccessful"), Green},
                           {T("UpdateFirmwareFinished"), Orange},
                       }));
    EXPECT_EQ(positions, (std::vector<int>{1, 2}));
    EXPECT_EQ(form->updateProgress->value(), 2);
    EXPECT_TRUE(mainTexts.isEmpty()) << mainTexts.join('|').toStdString();

    const auto frames = controller->heardFrames();
    // One 'S' frame opens the transfer, followed by one 's' frame per block: 3073 body bytes make
    // two blocks, hence three frames.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].command, 'S');
    EXPECT_EQ(frames[1].command, 's');
    EXPECT_EQ(frames[2].command, 's');
    const QByteArray body = firmwareFile(3072 + 1).mid(20);
    // In an 's' frame the block starts after 9 leading bytes. The file's 20-byte header is not
    // part of the blocks.
    EXPECT_EQ(frames[1].data.mid(9), body.left(3072));
    // The second block holds one byte of the body, so one byte is compared; what may follow it in
    // the frame is left open.
    EXPECT_EQ(frames[2].data.mid(9).left(1), body.mid(3072, 1));
}

TEST_F(UpdateFirmwareFormTest, filesThatAreNoFirmwareAreRefusedAndNothingIsSent)
{
    struct Row {
        QByteArray file;
        QString line;
    };
    // The length is given because the header contains a zero byte, at which a plain C string would
    // end. The empty file gets the mismatch text and not the "shorter" one, while the third, 14
    // bytes long, begins with QZ and fails on its length.
    const Row rows[] = {
        {QByteArray("XZV3.002012/03/04\0\x14\x07body", 24), T("FirmwareMismatching")},
        {QByteArray(), T("FirmwareMismatching")},
        {QByteArray("QZV3.002012/03"), QStringLiteral("Error ( firmware file shorter than its 20-byte header )")},
    };
    Show();
    for (const Row& row : rows) {
        Choose(row.file);
        QTest::mouseClick(form->updateFirmware, Qt::LeftButton);
        EXPECT_EQ(Lines().back(), (Line{row.line, Red})) << row.file.toStdString();
        EXPECT_TRUE(BarIsEmpty());
        // A double click clears the text. Each row therefore starts empty, and the last line found
        // belongs to its own file.
        QTest::mouseDClick(form->Feedback->viewport(), Qt::LeftButton);
        EXPECT_TRUE(Lines().empty());
    }
    // A file that cannot be read says so.
    chosen = dir.filePath(QStringLiteral("missing.bin"));
    QTest::mouseClick(form->updateFirmware, Qt::LeftButton);
    ASSERT_FALSE(Lines().empty());
    // What follows the path is the reason for the failure, whose wording is not fixed here, so
    // just the start is compared.
    EXPECT_TRUE(Lines().back().text.startsWith("Error ( " + chosen + " : ")) << Lines().back().text.toStdString();
    EXPECT_EQ(Lines().back().colour, Red);

    // Gives a frame sent by mistake time to arrive before its absence is checked.
    QTest::qWait(200);
    EXPECT_TRUE(controller->frames().empty());
}

TEST_F(UpdateFirmwareFormTest, barIsEmptyNotBusyWhileNothingIsSent)
{
    Show();
    EXPECT_TRUE(BarIsEmpty());

    Choose(firmwareFile(10));
    QTest::mouseClick(form->updateFirmware, Qt::LeftButton);
    ASSERT_TRUE(WaitForLine(T("UpdateFirmwareFinished")));
    EXPECT_EQ(form->updateProgress->value(), form->updateProgress->maximum());

    // The bar is full from the finished transfer, so the refusal has to set it back.
    Choose(QByteArray("XZV3.002012/03/04\0\x14\x07body", 24)); // refused
    QTest::mouseClick(form->updateFirmware, Qt::LeftButton);
    EXPECT_TRUE(BarIsEmpty());

    // Taken literally, a maximum of 0 would make the range 0 to 0, which Qt draws as busy; the
    // dialog has to keep a real range.
    form->OnNetProgress(0, 0); // a transfer of no blocks announced
    EXPECT_TRUE(BarIsEmpty());
}

TEST_F(UpdateFirmwareFormTest, fontDataGoesOutWholeWithoutAHeaderCheck)
{
    // 3072 * 2 + 10 bytes make two full blocks and a rest, so three in total. The content would
    // not pass as firmware, which shows that this button does not check a header.
    Choose(QByteArray(3072 * 2 + 10, 'x'));
    Show();
    QTest::mouseClick(form->AdvGlowButton3, Qt::LeftButton);
    EXPECT_EQ(form->updateProgress->maximum(), 3);
    ASSERT_TRUE(WaitForLine(T("UpdateCharDataFinished")));
    EXPECT_EQ(Lines().front(), (Line{T("SendingCharData"), Orange}));
    EXPECT_EQ(form->updateProgress->value(), 3);
    ASSERT_TRUE(controller->waitForHeard(3, kWaitLimitMs));
    // Font data uses 'R' throughout, with no opening frame of another kind like the 'S' of a
    // firmware update.
    for (const auto& frame : controller->heardFrames())
        EXPECT_EQ(frame.command, 'R');
}

TEST_F(UpdateFirmwareFormTest, nothingHappensWithoutAScreenOrASerialWayOrAFile)
{
    Choose(firmwareFile(10));
    Show(false);
    QTest::mouseClick(form->updateFirmware, Qt::LeftButton);
    QTest::mouseClick(form->getVersion, Qt::LeftButton);
    // Without a screen the buttons stop before the file dialog, so the chooser was not asked even
    // once.
    EXPECT_TRUE(filters.isEmpty());
    form.reset();

    // A model without the serial way: the file is chosen, nothing shown or sent.
    screen.type = NetworkModel;
    Show();
    QTest::mouseClick(form->updateFirmware, Qt::LeftButton);
    QTest::mouseClick(form->AdvGlowButton3, Qt::LeftButton);
    // Two calls, one per button: here the chooser is asked, and the model's missing serial way
    // stops the action afterwards.
    EXPECT_EQ(filters.size(), 2);
    EXPECT_TRUE(Lines().empty());
    form.reset();

    // Cancelled file dialog.
    screen.type = SerialModel;
    chosen.clear();
    Show();
    QTest::mouseClick(form->updateFirmware, Qt::LeftButton);
    EXPECT_TRUE(Lines().empty());
    QTest::qWait(200);
    EXPECT_TRUE(controller->frames().empty());
}

TEST_F(UpdateFirmwareFormTest, versionQueryGoesOverTheSerialLine)
{
    controller->setReply('B', FakeSerialController::Reply().withPayload(QByteArray::fromHex("150C051F0041") + "QZ-T6_V2.1"));
    Show();
    QTest::mouseClick(form->getVersion, Qt::LeftButton);
    ASSERT_TRUE(controller->waitForHeard(1, kWaitLimitMs));
    EXPECT_EQ(controller->heardFrames()[0].command, 'B');
    // The parameter is the character '1', not the number 1.
    EXPECT_EQ(controller->heardFrames()[0].data, QByteArray("1"));
    // The one scripted reply supplies both lines, version and date, whereas the Ethernet way takes
    // two commands.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lines().size() >= 2; }, kWaitLimitMs));
    EXPECT_TRUE(Lines()[0].text.startsWith(T("FirmwareVersion")));
    EXPECT_TRUE(Lines()[1].text.startsWith(T("MFRDate")));
}

TEST_F(UpdateFirmwareFormTest, closingHandsLaterReportsToTheMainWindow)
{
    Choose(QByteArray("no firmware"));
    Show();
    // The dialog object still exists after reject(), so it is the closing and not the destruction
    // that must give the reports back to the box's default sink.
    form->reject();
    box->Report(QStringLiteral("later"), WinColor(WinColor::Info));
    EXPECT_EQ(mainTexts, QStringList{QStringLiteral("later")});
}

} // namespace
