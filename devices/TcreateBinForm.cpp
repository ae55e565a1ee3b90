/*
 * Lets the user package a raw image as a firmware file or invert a file. Packaging runs from the
 * path field through AdvGlowButton1Click and EncryptFileA to FirmwarePackage, taking the version
 * and CPU fields along. AdvGlowButton4Click asks for its own file and uses none of the fields.
 * Both actions end in a FileResult, and showFailure passes a failed one on as a message in the
 * interface language.
 */
#include "TcreateBinForm.h"

#include "CaptionRoom.h"
#include "FirmwarePackage.h"
#include "NLanguage.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

template<typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TcreateBinForm::TcreateBinForm(QWidget* owner, const NLanguage& language, FileChooser chooseFile,
                               FormNotices notices)
    : QDialog(owner), m_language(language), m_chooseFile(std::move(chooseFile)), m_notices(std::move(notices))
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TcreateBinForm"));
    setWindowTitle(QStringLiteral("createBinForm"));

    moduleType = named(new QComboBox(this), "moduleType");
    moduleType->addItem(QStringLiteral("QZ-T6"));
    moduleType->setCurrentIndex(0);
    version = named(new QLineEdit(QStringLiteral("V3.00"), this), "version");
    sourceFile = named(new QLineEdit(this), "sourceFile");
    sourceFileBrowse = named(new QToolButton(this), "sourceFileBrowse");
    sourceFileBrowse->setText(QStringLiteral("..."));
    MoneyEdit1 = named(new QDoubleSpinBox(this), "MoneyEdit1");
    // The range fits an int, which the packaging step relies on when it converts the value.
    MoneyEdit1->setRange(0, 999999);
    MoneyEdit1->setDecimals(2);
    AdvGlowButton1 = named(new QPushButton(QStringLiteral("确定"), this), "AdvGlowButton1");
    AdvGlowButton2 = named(new QPushButton(QStringLiteral("取消"), this), "AdvGlowButton2");
    AdvGlowButton4 = named(new QPushButton(QStringLiteral("文件取反"), this), "AdvGlowButton4");
    // Push buttons in a QDialog are auto-default, so pressing Enter in a text field could trigger
    // one of them. Switching this off means packaging starts only from a deliberate press of its
    // button.
    AdvGlowButton1->setAutoDefault(false);
    AdvGlowButton2->setAutoDefault(false);
    AdvGlowButton4->setAutoDefault(false);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(sourceFile);
    fileRow->addWidget(sourceFileBrowse);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("型号"), moduleType);
    fields->addRow(QStringLiteral("版本"), version);
    fields->addRow(QStringLiteral("文件"), fileRow);
    fields->addRow(QStringLiteral("CPU"), MoneyEdit1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AdvGlowButton4);
    buttons->addStretch();
    buttons->addWidget(AdvGlowButton1);
    buttons->addWidget(AdvGlowButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(sourceFileBrowse, &QToolButton::clicked, this, &TcreateBinForm::sourceFileBrowseClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TcreateBinForm::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TcreateBinForm::AdvGlowButton2Click);
    connect(AdvGlowButton4, &QPushButton::clicked, this, &TcreateBinForm::AdvGlowButton4Click);
    CaptionRoom::FitLists(this);
}

FileResult TcreateBinForm::EncryptFileA(const QString& path, const QString& versionText, int cpu)
{
    return FirmwarePackage::PackageFile(path, versionText, cpu);
}

void TcreateBinForm::AdvGlowButton1Click()
{
    const QString path = sourceFile->text();
    // isFile() is false for a missing path and for a directory, so both get the same notice as an
    // empty field.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_notices.message(this, windowTitle(), QStringLiteral("请选择需要转换的文件！"), false);
        return;
    }
    // The fraction is dropped, not rounded: 12.99 gives 12.
    const int cpu = int(std::trunc(MoneyEdit1->value()));
    const FileResult result = EncryptFileA(path, version->text(), cpu);
    if (!result.ok()) {
        // The file is as it was; the tool stays open so the user can retry.
        showFailure(result);
        return;
    }
    // Reached only on success, where closing is the sole confirmation. By default close() just
    // hides a dialog, so the fields keep their text for the next showing.
    close();
}

void TcreateBinForm::AdvGlowButton2Click()
{
    close();
}

void TcreateBinForm::AdvGlowButton4Click()
{
    const QString path = m_chooseFile(QString::fromUtf8(InvertFilter));
    // An empty path means the user cancelled, so no file is touched and no notice appears.
    if (path.isEmpty())
        return;
    const FileResult result = FirmwarePackage::InvertFile(path);
    // Success is silent here and the dialog stays open, so another file can follow.
    if (!result.ok())
        showFailure(result);
}

void TcreateBinForm::sourceFileBrowseClick()
{
    // Cancelling keeps the path already in the field.
    const QString path = m_chooseFile(QString::fromUtf8(SourceFilter));
    if (!path.isEmpty())
        sourceFile->setText(path);
}

void TcreateBinForm::showFailure(const FileResult& result)
{
    // The result carries a message that NLanguage translates, unlike the fixed text of the
    // missing-file notice.
    m_notices.message(this, windowTitle(), m_language.Message(result.message()), true);
}
