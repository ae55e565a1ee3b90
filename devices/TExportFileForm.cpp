/*
 * Writes the image given at construction, and on request a file holding a clock time, to a
 * removable drive. updateDriveListClick stores the drives' root paths in the list, and
 * exportFileClick reads the chosen one back through SelectedRoot. Each file is written to one
 * local copy in the application folder first and to the drive second. The first failure is
 * reported and ends the export with the form still open; otherwise the form closes at the end.
 */
#include "TExportFileForm.h"

#include "AtomicFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppFolder.h"
#include "BigEndian.h"
#include "CaptionRoom.h"
#include "LocalEpoch.h"
#include "NLanguage.h"
#include "RemovableDrives.h"

namespace {

const QString ImageName = QStringLiteral("default.qzs");
const QString TimeName = QStringLiteral("time.qzs");
// The copy kept in the application folder after every export.
const QString LocalCopy = QStringLiteral("temp.qzs");

} // namespace

TExportFileForm::TExportFileForm(QWidget* owner, const QByteArray& image, const NLanguage& language,
                                 FormNotices notices)
    : QDialog(owner), m_image(image), m_language(language), m_notices(std::move(notices))
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TExportFileForm"));
    setWindowTitle(Text("ExportToUDisk"));

    deviceLabel = new QLabel(Text("Device"), this);
    driveList = new QComboBox(this);
    driveList->setObjectName(QStringLiteral("driveList"));
    driveList->setMinimumWidth(240);
    updateDriveList = new QPushButton(Text("DetectDevice"), this);
    updateDriveList->setObjectName(QStringLiteral("updateDriveList"));
    exportFile = new QPushButton(Text("ExportFile"), this);
    exportFile->setObjectName(QStringLiteral("exportFile"));
    ExportTimeFile = new QCheckBox(Text("AdjustTime"), this);
    ExportTimeFile->setObjectName(QStringLiteral("ExportTimeFile"));
    AdjustTime = new QDateTimeEdit(this);
    AdjustTime->setObjectName(QStringLiteral("AdjustTime"));
    AdjustTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    AdjustTime->setCalendarPopup(true);
    GetSystemTime = new QPushButton(Text("GetSystemTime"), this);
    GetSystemTime->setObjectName(QStringLiteral("GetSystemTime"));

    auto* drives = new QHBoxLayout;
    drives->addWidget(deviceLabel);
    drives->addWidget(driveList, 1);
    drives->addWidget(updateDriveList);
    auto* time = new QHBoxLayout;
    time->addWidget(AdjustTime, 1);
    time->addWidget(GetSystemTime);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ExportTimeFile);
    bottom->addStretch();
    bottom->addWidget(exportFile);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(drives);
    layout->addLayout(bottom);
    layout->addLayout(time);
    // The form's height is set by resize, here and in ExportTimeFileClick, so the layout must not
    // impose a size of its own on the window.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    // Hidden to agree with the unticked box, because ExportTimeFileClick compares the tick with
    // the visibility.
    AdjustTime->hide();
    GetSystemTime->hide();
    resize(420, 100);

    connect(updateDriveList, &QPushButton::clicked, this, &TExportFileForm::updateDriveListClick);
    connect(ExportTimeFile, &QCheckBox::clicked, this, &TExportFileForm::ExportTimeFileClick);
    connect(GetSystemTime, &QPushButton::clicked, this, &TExportFileForm::GetSystemTimeClick);
    connect(exportFile, &QPushButton::clicked, this, &TExportFileForm::exportFileClick);

    // Fills the drive list and the clock before the first showing; FitLists comes after, when the
    // list has its entries.
    updateDriveListClick();
    GetSystemTimeClick();
    CaptionRoom::FitLists(this);
}

QString TExportFileForm::Text(const char* key) const
{
    return m_language.GetParam(QLatin1String(key));
}

QByteArray TExportFileForm::TimeFile(const QDateTime& when)
{
    // Six bytes: the letters Q and Z, then the seconds as a 32-bit number with the high byte
    // first. A count of 1000 (0x3E8) gives 51 5A 00 00 03 E8.
    QByteArray file(6, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(file.data());
    bytes[0] = 'Q';
    bytes[1] = 'Z';
    BigEndian::putU32(bytes + 2, std::uint32_t(LocalEpoch::seconds(when)));
    return file;
}

QString TExportFileForm::SelectedRoot() const
{
    // The path comes from the entry's data, not from its caption, which has other text around it.
    // An empty result means that nothing is selected.
    return driveList->currentIndex() < 0 ? QString() : driveList->currentData().toString();
}

// With no drive listed, asking the user to select one leaves him stuck: the
// help says how a disk gets listed, and how to export without one.
QString TExportFileForm::NoDriveHelp() const
{
    // The button's present caption is inserted, so the help names it in the language in use.
    // Giving all three texts in one call keeps a "%2" inside one of them from being replaced.
    return Text("NoRemovableDisk").arg(updateDriveList->text(), Text("mFile"), Text("Export") + QStringLiteral(" .qzs"));
}

void TExportFileForm::updateDriveListClick()
{
    // Without clearing, a second detection would list the same drives twice.
    driveList->clear();
    // The drive's root path stands where Windows shows its letter.
    for (const QString& root : RemovableDrives::Roots())
        driveList->addItem(Text("Device") + QStringLiteral(" ( ") + QDir::toNativeSeparators(root)
                               + QStringLiteral(" )"),
                           root);
    if (driveList->count() > 0)
        driveList->setCurrentIndex(0);
}

void TExportFileForm::ExportTimeFileClick()
{
    const bool ticked = ExportTimeFile->isChecked();
    // The height changes only when the row really appears or disappears. Otherwise a repeated call
    // with the same tick would add TimeRowHeight again.
    if (ticked == AdjustTime->isVisible())
        return;
    AdjustTime->setVisible(ticked);
    GetSystemTime->setVisible(ticked);
    resize(width(), height() + (ticked ? TimeRowHeight : -TimeRowHeight));
}

void TExportFileForm::GetSystemTimeClick()
{
    // The time is taken once and does not run on, so the exported time is the one shown in the
    // field.
    AdjustTime->setDateTime(QDateTime::currentDateTime());
}

bool TExportFileForm::WriteFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // Removable drives are often FAT, where the rename need not be atomic;
    // a half-written image is still never left under the final name.
    QString reason;
    // The error text is written only on failure, and it must point to a string.
    if (AtomicFile::write(path, bytes, &reason))
        return true;
    *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
    return false;
}

void TExportFileForm::ReportFailure(const QString& error)
{
    if (m_notices.message)
        m_notices.message(this, Text("Export"), error, true);
}

void TExportFileForm::exportFileClick()
{
    const QString root = SelectedRoot();
    // An empty list gets the help on how to have a drive listed; a list without a selection gets
    // the request to select one.
    if (root.isEmpty()) {
        if (m_notices.tip)
            m_notices.tip(driveList->count() == 0 ? NoDriveHelp() : Text("PlaseSelectDevice"), *driveList);
        return;
    }
    const QDir target(root);
    // Both writes share this text. The second is skipped when the first fails, so the text names
    // the file that failed, and a failed local copy leaves the drive untouched.
    QString error;
    // The application folder keeps a copy of what went out last.
    if (!WriteFile(AppFolder::file(LocalCopy), m_image, &error)
        || !WriteFile(target.filePath(ImageName), m_image, &error)) {
        ReportFailure(error);
        return;
    }
    if (ExportTimeFile->isChecked()) {
        // Written under the same local name as the image, so after a ticked export the local copy
        // holds the clock file.
        const QByteArray time = TimeFile(AdjustTime->dateTime());
        if (!WriteFile(AppFolder::file(LocalCopy), time, &error) || !WriteFile(target.filePath(TimeName), time, &error)) {
            // The image is already on the drive at this point. The form stays open, and another
            // attempt writes both files again.
            ReportFailure(error);
            return;
        }
    } else if (QFile old(target.filePath(TimeName)); old.exists() && !old.remove()) {
        // An old clock file would set the controller's clock back again.
        ReportFailure(QDir::toNativeSeparators(old.fileName()) + QStringLiteral(": ") + old.errorString());
        return;
    }
    // Success is announced only if the image can be found on the drive after writing. The form
    // closes whether or not a message was shown.
    if (target.exists(ImageName) && m_notices.message)
        m_notices.message(this, Text("Export"), Text("ExportSuccess"), false);
    close();
}
