// The custom border editor, painted with real clicks and drags, and the
// program panel's button that opens it on the program's picture stream.

#include "AppFixture.h"
#include "PanelTestHost.h"
#include "NProgram.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "TCustomBorderForm.h"
#include "TNProgParams.h"
#include "VantileBinding.h"
#include "VantileLibrary.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Side in pixels of one LED's square. Clicks and expected picture sizes scale with it, but
// CellColour also uses a fixed offset of 8, so CellSize has to stay above that.
constexpr int Cell = TCustomBorderForm::CellSize;

class ProgramPanelHost : public PanelTestHost
{
public:
    std::unique_ptr<NParamPanel> CreateParamPanel(NControl::PanelKind kind) override
    {
        // The program panel is the only kind built for real; for the other kinds the control gets
        // null.
        if (kind == NControl::ProgramPanel)
            return std::make_unique<TNProgParams>(*this);
        return nullptr;
    }
};

// The form's colours keep red in the lowest byte, the reverse of QRgb: 0x00FFFF splits into red
// 255, green 255, blue 0, which is yellow.
QColor Win(quint32 colour)
{
    return QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
}

QByteArray Bmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The colour shown in grid cell (column, row), read inside its square.
QColor CellColour(const TCustomBorderForm& form, int column, int row)
{
    const QImage grid = form.borderImage->pixmap().toImage();
    // Offset 8 lands inside the square, clear of the grid line in its last pixel column.
    return grid.pixelColor(Cell * column + 8, Cell * row + 8);
}

QPoint CellCentre(int column, int row)
{
    return QPoint(Cell * column + Cell / 2, Cell * row + Cell / 2);
}

// Which planes light the LED at (row, position) in the library's data of a
// custom picture: red plane first, then green, rows of ceil(length / 8) bytes.
struct Lit {
    bool red, green;
};
// Bits run from the highest down within a byte. With width 4 and length 33 a row takes 5 bytes and
// a plane 20, so position 32 of row 0 is the top bit of byte 4 for red and of byte 24 for green.
// Row and position must lie inside the picture.
Lit LitAt(const QByteArray& data, int width, int length, int row, int position)
{
    const int rowBytes = (length + 7) / 8;
    const int plane = width * rowBytes;
    const auto bit = [&](int offset) {
        return (quint8(data.at(offset + row * rowBytes + position / 8)) >> (7 - position % 8) & 1) != 0;
    };
    return {bit(0), bit(plane)};
}

class CustomBorderFixture : public ::testing::Test
{
protected:
    void SetUp() override { VantileLibrary::Default().SetFolder(QStringLiteral(VANTILE_LIBRARY_DIR)); }

    // The form has no parent, so the caller owns it. It opens on what picture holds and changes
    // picture on OK, so a test fills picture before calling this. Waiting for exposure means the
    // simulated clicks meet a window that is really shown.
    std::unique_ptr<TCustomBorderForm> Open(int maxHeight = 16)
    {
        auto form = std::make_unique<TCustomBorderForm>(nullptr, picture, *host.language);
        form->SetMaxHeight(maxHeight);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    ProgramPanelHost host;
    RecordingMessages messages;
    // Serves as the editor's input and output at once; left empty, it opens the default grid.
    QByteArray picture;
};

TEST_F(CustomBorderFixture, emptyStreamOpensDefaultGridOfBlackCellsWithTranslatedCaptions)
{
    auto form = Open();
    EXPECT_EQ(form->widthEdit->value(), 32);
    EXPECT_EQ(form->heightEdit->value(), 4);
    EXPECT_EQ(form->borderImage->size(), QSize(32 * Cell, 4 * Cell));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 32; ++column)
            ASSERT_EQ(CellColour(*form, column, row), Qt::black) << column << "," << row;
    const QImage grid = form->borderImage->pixmap().toImage();
    EXPECT_EQ(grid.pixelColor(Cell - 1, 3), Win(TCustomBorderForm::GridGrey)) << "grid line between cells";
    EXPECT_EQ(form->windowTitle(), host.language->GetParam(QStringLiteral("Custom")));
    EXPECT_EQ(form->btnOK->text(), host.language->GetParam(QStringLiteral("OK")));
    EXPECT_TRUE(form->btnRed->isChecked());
    EXPECT_GE(form->width(), form->borderImage->width());
}

TEST_F(CustomBorderFixture, storedPictureOpensAtItsSizeCutToTheMaximumThickness)
{
    struct Case {
        int maxHeight, height;
    };
    // The maximum equals the picture's height, exceeds it, then falls below it. Only the last case
    // cuts: 6 rows become 3.
    for (const Case c : {Case{6, 6}, Case{16, 6}, Case{3, 3}}) {
        SCOPED_TRACE(c.maxHeight);
        QImage stored(20, 6, QImage::Format_RGB32);
        stored.fill(Qt::black);
        stored.setPixelColor(0, 0, Win(TCustomBorderForm::PenRed));
        // Row 2 is the last to survive the cut to 3, so this pixel is expected in every case,
        // while the yellow one in row 5 is lost with the cut.
        stored.setPixelColor(19, 2, Win(TCustomBorderForm::PenGreen));
        stored.setPixelColor(5, 5, Win(TCustomBorderForm::PenYellow));
        picture = Bmp(stored);
        auto form = Open(c.maxHeight);
        EXPECT_EQ(form->widthEdit->value(), 20);
        EXPECT_EQ(form->heightEdit->value(), c.height);
        EXPECT_EQ(form->heightEdit->maximum(), c.maxHeight);
        EXPECT_EQ(form->borderImage->size(), QSize(20 * Cell, c.height * Cell));
        EXPECT_EQ(CellColour(*form, 0, 0), Win(TCustomBorderForm::PenRed));
        EXPECT_EQ(CellColour(*form, 19, 2), Win(TCustomBorderForm::PenGreen));
        if (c.height > 5) {
            EXPECT_EQ(CellColour(*form, 5, 5), Win(TCustomBorderForm::PenYellow));
        }
        EXPECT_EQ(CellColour(*form, 1, 0), Qt::black);
    }
}

// Three pens paint three cells, OK stores the picture, and the library's own decoding must give
// back just those LEDs. The loop visits every LED in both planes, so a stray or misplaced cell
// fails too.
TEST_F(CustomBorderFixture, clickedCellsReadBackThroughTheLibraryInTheirPlanes)
{
    auto form = Open();
    QTest::mouseClick(form->borderImage, Qt::LeftButton, {}, CellCentre(0, 0));    // red, outer edge
    QTest::mouseClick(form->btnGreen, Qt::LeftButton);
    QTest::mouseClick(form->borderImage, Qt::LeftButton, {}, CellCentre(9, 1));
    QTest::mouseClick(form->btnYellow, Qt::LeftButton);
    QTest::mouseClick(form->borderImage, Qt::LeftButton, {}, CellCentre(31, 3));
    QTest::mouseClick(form->borderImage, Qt::RightButton, {}, CellCentre(4, 2));   // paints nothing
    QTest::mouseClick(form->btnBlack, Qt::LeftButton);
    EXPECT_FALSE(form->btnYellow->isChecked());
    QTest::mouseClick(form->borderImage, Qt::LeftButton, {}, CellCentre(0, 3));    // black stays off

    QTest::mouseClick(form->btnOK, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ASSERT_TRUE(picture.startsWith("BM"));

    // The library's width is the border's thickness, which the editor calls height, and its length
    // is the editor's width: 32 by 4 cells read back as width 4, length 32.
    ASSERT_EQ(GetVantileWidthFromBmp(picture), 4);
    ASSERT_EQ(GetVantileLengthFromBmp(picture), 32);
    const QByteArray data = GetMagicDataFromBmp(picture);
    // Two planes of 4 rows, each row 32 / 8 = 4 bytes, make 32 bytes.
    ASSERT_EQ(data.size(), 2 * 4 * 4);
    for (int row = 0; row < 4; ++row)
        for (int position = 0; position < 32; ++position) {
            const Lit lit = LitAt(data, 4, 32, row, position);
            // The yellow cell at row 3, position 31 appears in both conditions, because yellow is
            // red and green lit together.
            const bool red = (row == 0 && position == 0) || (row == 3 && position == 31);
            const bool green = (row == 1 && position == 9) || (row == 3 && position == 31);
            ASSERT_EQ(lit.red, red) << row << "," << position;
            ASSERT_EQ(lit.green, green) << row << "," << position;
        }
}

TEST_F(CustomBorderFixture, dragPaintsEveryCellPassedAndResizingClearsTheGrid)
{
    auto form = Open();
    QTest::mousePress(form->borderImage, Qt::LeftButton, {}, CellCentre(2, 1));
    for (int column = 3; column <= 6; ++column)
        QTest::mouseMove(form->borderImage, CellCentre(column, 1));
    QTest::mouseRelease(form->borderImage, Qt::LeftButton, {}, CellCentre(6, 1));
    QTest::mouseMove(form->borderImage, CellCentre(8, 1)); // no button down: nothing
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(CellColour(*form, column, 1),
                  column >= 2 && column <= 6 ? Win(TCustomBorderForm::PenRed) : QColor(Qt::black))
            << column;

    form->widthEdit->setFocus();
    form->widthEdit->selectAll();
    // 99 passes the upper limit, and the box must turn it into 64 during typing, without Return or
    // a loss of focus.
    QTest::keyClicks(form->widthEdit, QStringLiteral("99"));
    EXPECT_EQ(form->widthEdit->cleanText(), QStringLiteral("64")) << "a width beyond the range is its end";
    EXPECT_EQ(form->widthEdit->value(), 64);
    form->widthEdit->selectAll();
    // 33 is one more than a multiple of 8, so a stored row needs a fifth byte with a single used
    // bit. The cells painted in row 1 must be black again after the change of size.
    QTest::keyClicks(form->widthEdit, QStringLiteral("33"));
    EXPECT_EQ(form->widthEdit->value(), 33);
    EXPECT_EQ(form->borderImage->width(), 33 * Cell);
    for (int column = 0; column < 33; ++column)
        ASSERT_EQ(CellColour(*form, column, 1), Qt::black) << column;

    QTest::mouseClick(form->borderImage, Qt::LeftButton, {}, CellCentre(32, 0));
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
    EXPECT_EQ(GetVantileLengthFromBmp(picture), 33);
    EXPECT_TRUE(LitAt(GetMagicDataFromBmp(picture), 4, 33, 0, 32).red);
}

TEST_F(CustomBorderFixture, closingWithoutOkLeavesTheStreamAlone)
{
    QImage stored(8, 2, QImage::Format_RGB32);
    stored.fill(Win(TCustomBorderForm::PenGreen));
    picture = Bmp(stored);
    const QByteArray before = picture;
    auto form = Open();
    // The editor starts with the red pen, so this click really changes a green cell, and the
    // comparison below would notice if it were stored.
    QTest::mouseClick(form->borderImage, Qt::LeftButton, {}, CellCentre(1, 1));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(picture, before);
}

// --- the program panel's button ---

class ProgramButtonFixture : public CustomBorderFixture
{
protected:
    void SetUp() override
    {
        CustomBorderFixture::SetUp();
        control = std::make_unique<NControl>(&tree, host);
        // Gives the new screen its size of 128 by 32, and so is set before NewScreen.
        host.editScreen = [](NFile& file) {
            file.Document().SetHeight(32);
            file.Document().SetWidth(128);
        };
        control->NewScreen();
        control->AddProgram();
        program = control->GetCurrentProgram();
        NqzProgram& doc = program->Document();
        // Written straight into the document before the program is selected, so the panel comes up
        // on a program already in these modes.
        doc.BorderMode = 2;
        doc.magic_mode = 2;
        control->SelectFile(0);
        control->SelectProgram(0, 0);
        // The cast is unchecked but holds, because the host above makes no other class for this
        // kind. A null panel stays null, which the first test asserts against.
        panel = static_cast<TNProgParams*>(control->GetPanel(NControl::ProgramPanel));
    }
    // Ends the control while the tree and the host it was built with still live. The program and
    // panel pointers come from it and are not to be used afterwards.
    void TearDown() override { control.reset(); }

    QTreeWidget tree;
    std::unique_ptr<NControl> control;
    NProgram* program = nullptr;
    TNProgParams* panel = nullptr;
};

TEST_F(ProgramButtonFixture, okWritesTheProgramsPictureAndTakesItsSize)
{
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->AdvGlowButton1->isVisible());
    bool opened = false;
    // The handler is set before the click, because the click does not return until the dialog has
    // closed. An ASSERT inside it leaves only the handler, so opened tells the test that the right
    // dialog came up.
    onNextModal([&](QWidget* dialog) {
        auto* form = qobject_cast<TCustomBorderForm*>(dialog);
        ASSERT_NE(form, nullptr) << "expected the custom border editor";
        opened = true;
        EXPECT_EQ(form->heightEdit->maximum(), program->Document().GetMaxBorderWidth());
        QTest::mouseClick(form->borderImage, Qt::LeftButton, {}, CellCentre(3, 0));
        // Changing the height clears the grid, so only the cell clicked afterwards is in the
        // stored picture.
        form->heightEdit->setValue(2);
        QTest::mouseClick(form->borderImage, Qt::LeftButton, {}, CellCentre(5, 1));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(panel->AdvGlowButton1, Qt::LeftButton);
    ASSERT_TRUE(opened);

    const NqzProgram& doc = program->Document();
    ASSERT_TRUE(doc.customBorder.startsWith("BM"));
    EXPECT_EQ(doc.BorderWidth, 2);
    EXPECT_EQ(doc.magic_length, 32);
    const QByteArray data = GetMagicDataFromBmp(doc.customBorder);
    EXPECT_FALSE(LitAt(data, 2, 32, 0, 3).red) << "the size change cleared the first cell";
    EXPECT_TRUE(LitAt(data, 2, 32, 1, 5).red);
    EXPECT_EQ(panel->custom_image->pixmap().size(), QSize(32, 2));
}

TEST_F(ProgramButtonFixture, cancelLeavesTheProgramUnchanged)
{
    NqzProgram& doc = program->Document();
    QImage stored(10, 3, QImage::Format_RGB32);
    stored.fill(Win(TCustomBorderForm::PenRed));
    doc.customBorder = Bmp(stored);
    // The picture went into the document without the panel's doing. Switching to a library pattern
    // and back to the custom one makes the program take its size, here 3 rows of 10.
    QTest::mouseClick(panel->rbPurity, Qt::LeftButton);
    QTest::mouseClick(panel->rbfCustom, Qt::LeftButton);
    ASSERT_EQ(doc.BorderWidth, 3);
    const QByteArray before = doc.customBorder;
    bool opened = false;
    onNextModal([&](QWidget* dialog) {
        auto* form = qobject_cast<TCustomBorderForm*>(dialog);
        ASSERT_NE(form, nullptr);
        opened = true;
        QTest::mouseClick(form->btnGreen, Qt::LeftButton);
        // Green on an all-red picture, so a cancelled edit that got through would change the
        // bytes.
        QTest::mouseClick(form->borderImage, Qt::LeftButton, {}, CellCentre(0, 0));
        form->reject();
    });
    QTest::mouseClick(panel->AdvGlowButton1, Qt::LeftButton);
    ASSERT_TRUE(opened);
    EXPECT_EQ(doc.customBorder, before);
    EXPECT_EQ(doc.BorderWidth, 3);
    EXPECT_EQ(doc.magic_length, 10);
    EXPECT_EQ(doc.BorderMode, 2);
}

// With a library pattern chosen, the border keeps that pattern's size even
// after the custom picture was edited.
TEST_F(ProgramButtonFixture, editingTheCustomPictureKeepsALibraryPatternsSize)
{
    NqzProgram& doc = program->Document();
    QTest::mouseClick(panel->rbPurity, Qt::LeftButton);
    ASSERT_EQ(doc.magic_mode, 0);
    const int width = GetVantileWidth(0, doc.magic_purity_id);
    const int length = GetVantileLength(0, doc.magic_purity_id);
    ASSERT_GT(width, 0) << "the pattern library is beside the tests";
    onNextModal([](QWidget* dialog) {
        auto* form = qobject_cast<TCustomBorderForm*>(dialog);
        ASSERT_NE(form, nullptr);
        // A height of 1 marks the edit: it shows in the stored picture, which proves the dialog
        // ran, while BorderWidth must stay at the pattern's.
        form->heightEdit->setValue(1);
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(panel->AdvGlowButton1, Qt::LeftButton);
    EXPECT_EQ(GetVantileWidthFromBmp(doc.customBorder), 1);
    EXPECT_EQ(doc.BorderWidth, width);
    EXPECT_EQ(doc.magic_length, length);
}

} // namespace
