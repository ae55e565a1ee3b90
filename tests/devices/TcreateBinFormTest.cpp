/*
 * Exercises the tool that turns a raw firmware file into a package, or inverts a file, by clicking
 * its buttons and reading the file on disk afterwards. Both actions write back to the file they
 * read, so SetUp() provides a fresh 1000-byte source for the tests to compare against. The file
 * chooser and the message boxes are replaced by callbacks, which lets the tests run without a
 * modal dialog and inspect what was asked and said.
 */
#include "FileSizeLimit.h"
#include "FirmwarePackage.h"
#include "KeyEchoLanguage.h"
#include "TcreateBinForm.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One message the tool wanted to show, as passed to the notice callback.
struct Box {
    QString caption;
    QString text;
    bool error;
};

// Byte i is i * 7 modulo 256, for example 37 * 7 = 259 gives 3. The values repeat only after 256
// bytes, so lost or shifted data shows up in a comparison.
QByteArray pattern(int size)
{
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out.append(char(i * 7));
    return out;
}

// The tool shown on its own, with a chooser that hands out the test's answers,
// a recorder in place of message boxes and a language that names the keys of
// its file messages.
class CreateBinFormTest : public ::testing::Test
{
protected:
    // The callbacks refer to this fixture, so a test can change `answer` after the tool is open.
    // Waiting for exposure makes sure the window is on screen before simulated keys and clicks go
    // to it.
    void SetUp() override
    {
        ASSERT_TRUE(language.loaded());
        FormNotices notices;
        notices.message = [this](QWidget*, const QString& caption, const QString& text, bool error) {
            boxes.push_back({caption, text, error});
        };
        form = std::make_unique<TcreateBinForm>(
            nullptr, language.get(),
            [this](const QString& filter) {
                filters << filter;
                return answer;
            },
            notices);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        writeSource(pattern(1000));
    }

    QString source() const { return dir.filePath(QStringLiteral("firmware.bin")); }
    void writeSource(const QByteArray& data)
    {
        QFile file(source());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // An unreadable file gives an empty array, which fails a comparison with the pattern instead
    // of stopping the test.
    QByteArray readSource() const
    {
        QFile file(source());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Selects and deletes the old text before typing, so the field goes through the same input
    // path as with a user. An empty text just leaves the field cleared.
    void typeInto(QWidget* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    QTemporaryDir dir;
    KeyEchoLanguage language{{"FileNotSaved"}};
    std::unique_ptr<TcreateBinForm> form;
    // What the chooser returns; empty stands for a cancelled dialog.
    QString answer;
    QStringList filters;
    std::vector<Box> boxes;
};

TEST_F(CreateBinFormTest, StartsWithItsFixedCaptionsAndDefaults)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("createBinForm"));
    ASSERT_EQ(form->moduleType->count(), 1);
    EXPECT_EQ(form->moduleType->currentText(), QStringLiteral("QZ-T6"));
    EXPECT_EQ(form->version->text(), QStringLiteral("V3.00"));
    EXPECT_EQ(form->AdvGlowButton1->text(), QStringLiteral("确定"));
    EXPECT_EQ(form->AdvGlowButton2->text(), QStringLiteral("取消"));
    EXPECT_EQ(form->AdvGlowButton4->text(), QStringLiteral("文件取反"));
}

TEST_F(CreateBinFormTest, PackagesTheBrowsedFileAndCloses)
{
    answer = source();
    QTest::mouseClick(form->sourceFileBrowse, Qt::LeftButton);
    EXPECT_EQ(filters, QStringList{QStringLiteral("BIN( *.bin )|*.bin")});
    EXPECT_EQ(form->sourceFile->text(), source());
    typeInto(form->version, QStringLiteral("V3"));
    // The number is typed with the locale's own decimal point, since the field reads its text by
    // locale.
    typeInto(form->MoneyEdit1, QStringLiteral("300") + QLocale().decimalPoint() + QStringLiteral("7"));

    QTest::mouseClick(form->AdvGlowButton1, Qt::LeftButton);

    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(form->isVisible());
    const QByteArray written = readSource();
    // The package replaces the source in place: 20 header bytes plus the 1000 original ones. The
    // number in the header is 300 - 256 = 44.
    ASSERT_EQ(written.size(), 1020);
    // The fraction is dropped and only the low 8 bits of 300 are kept.
    EXPECT_EQ(written.left(20), FirmwarePackage::Header(QStringLiteral("V3"), QDate::currentDate(),
                                                        FirmwarePackage::SystemDateSeparator(), 44));
    // The header arguments are placeholders, because the first 20 bytes of both sides are cut off
    // before comparing.
    EXPECT_EQ(written.mid(20), FirmwarePackage::Package(pattern(1000), QString(), QDate(), '/', 0).mid(20));
}

TEST_F(CreateBinFormTest, WithoutAnExistingSourceItAsksForOneAndWritesNothing)
{
    // Three ways of having no source: an empty field, a missing file, and a directory, which
    // exists but is not a file.
    for (const QString& path : {QString(), dir.filePath(QStringLiteral("absent.bin")), dir.path()}) {
        boxes.clear();
        typeInto(form->sourceFile, path);
        QTest::mouseClick(form->AdvGlowButton1, Qt::LeftButton);
        ASSERT_EQ(boxes.size(), 1u) << path.toStdString();
        EXPECT_EQ(boxes[0].text, QStringLiteral("请选择需要转换的文件！"));
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_EQ(readSource(), pattern(1000));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("absent.bin"))));
}

TEST_F(CreateBinFormTest, AFailedWriteKeepsTheSourceAndTheToolOpen)
{
    writeSource(pattern(8192));
    typeInto(form->sourceFile, source());
    {
        // The source is written before the limit applies, and the block keeps the limit to this
        // one click. The package needs 8192 + 20 bytes, so writing it under a limit of 4096 fails.
        const FileSizeLimit limit(4096);
        QTest::mouseClick(form->AdvGlowButton1, Qt::LeftButton);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].error);
    EXPECT_EQ(boxes[0].text, source() + ": " + KeyEchoLanguage::T("FileNotSaved")) << boxes[0].text.toStdString();
    EXPECT_TRUE(form->isVisible());
    // The target is the source itself, so a failed write must leave the old content whole and not
    // cut off.
    EXPECT_EQ(readSource(), pattern(8192));
}

TEST_F(CreateBinFormTest, InvertButtonComplementsTheChosenFile)
{
    answer = source();
    QTest::mouseClick(form->AdvGlowButton4, Qt::LeftButton);
    EXPECT_EQ(filters, QStringList{QStringLiteral("二进制文件(*.BIN)|*.BIN")});
    EXPECT_EQ(readSource(), FirmwarePackage::Invert(pattern(1000)));
    EXPECT_TRUE(form->isVisible());

    // Inverting the inverted file has to give back the original bytes.
    QTest::mouseClick(form->AdvGlowButton4, Qt::LeftButton);
    EXPECT_EQ(readSource(), pattern(1000));

    // Cancelling the chooser changes nothing and, unlike a missing source, brings up no message.
    answer.clear();
    QTest::mouseClick(form->AdvGlowButton4, Qt::LeftButton);
    EXPECT_EQ(readSource(), pattern(1000));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CreateBinFormTest, CancelClosesAndTheToolCanBeShownAgain)
{
    QTest::mouseClick(form->AdvGlowButton2, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // Cancel hides the tool without destroying it, so the same object can be shown again.
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(readSource(), pattern(1000));
}

} // namespace
