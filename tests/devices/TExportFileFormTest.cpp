/*
 * Checks the export of a send image to a removable drive, with ordinary temporary folders standing
 * in for the drives. Form() names the folders in an environment variable while the dialog is
 * built, and records tips and message boxes instead of showing them. Each test then clicks the
 * dialog and reads the files back from the drive folder, and in the successful exports from the
 * application folder too. The optional clock file is covered both as bytes built by TimeFile and
 * as a file that an export writes or removes.
 */
#include "NLanguage.h"
#include "SendTestHost.h"
#include "TExportFileForm.h"
#include "TempAppFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    // A file that is missing or cannot be opened reads as empty, which never equals the non-empty
    // contents expected here.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE leaves only this helper, and it needs a function that returns void.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Removable drives are the folders of $VELMORA_REMOVABLE while it lives.
class RemovableFolders
{
public:
    explicit RemovableFolders(const QStringList& folders)
    {
        // The colon separates the folders, so a folder path must not contain one.
        qputenv("VELMORA_REMOVABLE", folders.join(QLatin1Char(':')).toLocal8Bit());
    }
    ~RemovableFolders() { qunsetenv("VELMORA_REMOVABLE"); }
};

struct Box {
    QString caption;
    QString text;
    bool error;
};

class ExportFileFormTest : public ::testing::Test
{
protected:
    std::unique_ptr<TExportFileForm> Form(const QStringList& drives)
    {
        // The variable is unset again when Form() returns, so the dialog has to collect its drives
        // while it is constructed or shown.
        RemovableFolders removable(drives);
        FormNotices notices{[this](const QString& text, const QWidget& near) {
                                tips.append(text);
                                tipsNear.append(&near);
                            },
                            [this](QWidget*, const QString& caption, const QString& text, bool error) {
                                boxes.push_back({caption, text, error});
                            }};
        auto form = std::make_unique<TExportFileForm>(nullptr, image, host.Language(), notices);
        form->show();
        return form;
    }

    QString Drive(const QString& name) const
    {
        QDir(usb.path()).mkpath(name);
        return usb.filePath(name);
    }

    static QString T(const QString& key) { return SendTestHost::T(key); }

    TempAppFolder app;
    SendTestHost host;
    QTemporaryDir usb;
    // The image is 2 + 1498 + 2 = 1502 bytes, with the same two letters at both ends, so a
    // shortened copy would not compare equal.
    const QByteArray image = QByteArray("QS") + QByteArray(1498, '\x07') + QByteArray("QS");
    QStringList tips;
    QList<const QWidget*> tipsNear;
    std::vector<Box> boxes;
};

} // namespace

TEST(ExportTimeFile, isQZAndTheLocalWallClockSecondsBigEndian)
{
    const QDate day(1970, 1, 2);
    // Midnight of 2 January 1970 is 86400 seconds after the epoch, 0x00015180, hence the bytes 00
    // 01 51 80. The length 6 is given because the zero byte would otherwise end the string after
    // the two letters.
    EXPECT_EQ(TExportFileForm::TimeFile(QDateTime(day, QTime(0, 0))), QByteArray("QZ\x00\x01\x51\x80", 6));
    // Half a second rounds up: 86400.5 becomes 86401, so the last byte is 81.
    EXPECT_EQ(TExportFileForm::TimeFile(QDateTime(day, QTime(0, 0, 0, 500))), QByteArray("QZ\x00\x01\x51\x81", 6));
    // The wall clock counts, whatever the zone: noon is noon.
    EXPECT_EQ(TExportFileForm::TimeFile(QDateTime(QDate(2012, 3, 4), QTime(12, 0), Qt::UTC)),
              TExportFileForm::TimeFile(QDateTime(QDate(2012, 3, 4), QTime(12, 0), Qt::LocalTime)));
}

TEST_F(ExportFileFormTest, listsEachRemovableDriveAndSelectsTheFirst)
{
    const QString e = Drive("E"), g = Drive("G");
    auto form = Form({e, g});
    EXPECT_EQ(form->windowTitle(), T("ExportToUDisk"));
    ASSERT_EQ(form->driveList->count(), 2);
    EXPECT_EQ(form->driveList->itemText(0), T("Device") + " ( " + QDir::toNativeSeparators(e) + " )");
    EXPECT_TRUE(form->driveList->itemText(1).endsWith(QDir::toNativeSeparators(g) + " )"));
    EXPECT_EQ(form->SelectedRoot(), e);
    EXPECT_FALSE(form->AdjustTime->isVisible());

    // The height is remembered so that unticking can be shown to take away exactly what ticking
    // added.
    const int height = form->height();
    QTest::mouseClick(form->ExportTimeFile, Qt::LeftButton);
    EXPECT_TRUE(form->AdjustTime->isVisible());
    EXPECT_TRUE(form->GetSystemTime->isVisible());
    EXPECT_EQ(form->height(), height + TExportFileForm::TimeRowHeight);
    QTest::mouseClick(form->ExportTimeFile, Qt::LeftButton);
    EXPECT_FALSE(form->AdjustTime->isVisible());
    EXPECT_EQ(form->height(), height);
}

TEST_F(ExportFileFormTest, writesTheImageAndDeletesAnOldClockFileWhenUnticked)
{
    const QString e = Drive("E");
    // A clock file from an earlier export is put in place, so that its absence afterwards proves a
    // deletion.
    writeAll(e + "/time.qzs", "QZ\x01\x02\x03\x04");
    auto form = Form({e});
    QTest::mouseClick(form->exportFile, Qt::LeftButton);

    EXPECT_EQ(readAll(e + "/default.qzs"), image);
    EXPECT_FALSE(QFile::exists(e + "/time.qzs")) << "an old clock file would be applied again";
    EXPECT_EQ(readAll(app.path() + "/temp.qzs"), image) << "the application folder keeps the copy";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, T("Export"));
    EXPECT_EQ(boxes[0].text, T("ExportSuccess"));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ExportFileFormTest, writesTheClockFileFromThePickerWhenTicked)
{
    const QString e = Drive("E");
    auto form = Form({e});
    QTest::mouseClick(form->ExportTimeFile, Qt::LeftButton);
    form->AdjustTime->setDateTime(QDateTime(QDate(1970, 1, 2), QTime(0, 0)));
    QTest::mouseClick(form->exportFile, Qt::LeftButton);

    EXPECT_EQ(readAll(e + "/default.qzs"), image);
    EXPECT_EQ(readAll(e + "/time.qzs"), QByteArray("QZ\x00\x01\x51\x80", 6));
    // The single temp.qzs holds the clock bytes after this export but the image after one without
    // a clock file, so the clock file must pass through it last.
    EXPECT_EQ(readAll(app.path() + "/temp.qzs"), QByteArray("QZ\x00\x01\x51\x80", 6));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].error);
}

TEST_F(ExportFileFormTest, withoutADriveItSaysHowToGetOneListedOrExportElsewhereAndStaysOpen)
{
    auto form = Form({});
    EXPECT_EQ(form->driveList->count(), 0);
    QTest::mouseClick(form->exportFile, Qt::LeftButton);
    // Comparing the whole list also shows that the tip appeared once.
    EXPECT_EQ(tips, QStringList{T("NoRemovableDisk")});
    EXPECT_EQ(tipsNear, QList<const QWidget*>{form->driveList}) << "beside the empty drive list";
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ExportFileFormTest, aFailedWriteIsReportedNotTakenForSuccessByAnOldFile)
{
    const QString e = Drive("E");
    // Something named default.qzs is there already, and cannot be replaced.
    QDir(e).mkpath("default.qzs");
    auto form = Form({e});
    QTest::mouseClick(form->exportFile, Qt::LeftButton);

    ASSERT_EQ(boxes.size(), 1u);
    // The name default.qzs exists before and after the attempt, so its mere existence must not be
    // taken for success.
    EXPECT_TRUE(boxes[0].error);
    EXPECT_TRUE(boxes[0].text.contains("default.qzs"));
    EXPECT_TRUE(form->isVisible()) << "the user may pick another drive";
}
