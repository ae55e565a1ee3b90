// The main window's commands that send a screen or a program to its
// controller and export the screen image to a removable disk or a file.
#include "TMainForm.h"

#include "AtomicFile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTreeWidget>

#include "FormNotices.h"
#include "MessageService.h"
#include "NCARDTYPE.h"
#include "NCommBox.h"
#include "NControl.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NProgram.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "StartupForms.h"
#include "TExportFileForm.h"
#include "TFileSendForm.h"
#include "TMultipeSendForm.h"

namespace {

// Bundles the two ways a form can report to the user: a tip beside a widget and a message box. The
// first callback captures the window by reference, so the result must not outlive it.
FormNotices notices(TMainForm& window)
{
    return {[&window](const QString& text, const QWidget& near) {
                // The widget's own corner is mapped to the screen and joined with its size: an 80
                // by 24 button whose corner lies at (300, 200) gives the rectangle (300, 200, 80,
                // 24).
                window.ShowTipNear(text, QRect(near.mapToGlobal(QPoint(0, 0)), near.size()));
            },
            [](QWidget* parent, const QString& caption, const QString& text, bool error) {
                MessageService::instance().show(parent, caption, text,
                                                error ? MessageService::Kind::Error
                                                      : MessageService::Kind::Information);
            }};
}

} // namespace

// Several actions share one slot, so every entry for a command behaves alike. Call this once only:
// a second call would connect each action again and run its command twice per click.
void TMainForm::ConnectSendCommands()
{
    for (QAction* a : {sendProj, oSendProj, pfSendFile})
        connect(a, &QAction::triggered, this, &TMainForm::sendProjClick);
    for (QAction* a : {SendProgMn, prSend})
        connect(a, &QAction::triggered, this, &TMainForm::SendProgMnClick);
    for (QAction* a : {exportFile, oExportToUDisk})
        connect(a, &QAction::triggered, this, &TMainForm::exportFileClick);
    connect(fExportQZS, &QAction::triggered, this, &TMainForm::fExportQZSClick);
    connect(oMultipeSend, &QAction::triggered, this, &TMainForm::oMultipeSendClick);
}

void TMainForm::sendProjClick()
{
    NFile* file = m_control->GetCurrentFile();
    QTreeWidgetItem* node = treeView->currentItem();
    if (!file || !node)
        return;
    // A top-level node opens the send dialog for the whole file. Any deeper node sends just the
    // current program, without that dialog.
    if (NodeLevel(node) == 0) {
        TFileSendForm form(this, *file, *m_commBox, *m_language);
        form.exec();
    } else {
        SendProgMnClick();
    }
}

void TMainForm::SendProgMnClick()
{
    NProgram* program = m_control->GetCurrentProgram();
    if (!program)
        return;
    QByteArray packet;
    // A negative result means that no packet could be written, so nothing reaches the
    // communication box and the user gets a warning instead.
    if (program->Document().WritePacket(packet, 0) < 0) {
        // Fixed texts, the same in every language.
        MessageService::instance().show(nullptr, QStringLiteral("发送失败"), QStringLiteral("没有字幕或字幕内容为空"),
                                        MessageService::Kind::Warning);
        return;
    }
    // The packet is moved out here and must not be read afterwards.
    m_commBox->SendProgram(std::move(packet));
}

void TMainForm::exportFileClick()
{
    NFile* file = m_control->GetCurrentFile();
    if (!file)
        return;
    // The card's ways are a bit mask. Testing the USB bit first refuses an unsuitable card before
    // the image is built.
    if (!(file->Document().GetCardCommMask() & NCARDTYPE::WayUsb)) {
        MessageService::instance().show(this, windowTitle(), Text(QStringLiteral("ThisModuleNotSupportUDisk")),
                                        MessageService::Kind::Information);
        return;
    }
    // A refusal (overlapping regions) is shown as a tip by the model.
    QByteArray image;
    if (!file->BuildSendData(image, nullptr))
        return;
    // exec keeps this function on the stack until the form closes, so the local image outlives the
    // form that was given it.
    TExportFileForm form(this, image, *m_language, notices(*this));
    form.exec();
}

void TMainForm::fExportQZSClick()
{
    NFile* file = m_control->GetCurrentFile();
    if (!file)
        return;
    QByteArray image;
    // The image is built before the dialog opens, so nobody is asked to name a file for an image
    // that was refused.
    if (!file->BuildSendData(image, nullptr))
        return;
    QFileDialog* dialog = SaveDialog();
    dialog->setNameFilter(QStringLiteral("QZS ") + Text(QStringLiteral("File")) + QStringLiteral("( *.qzs )"));
    dialog->selectFile(QStringLiteral("default.qzs"));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    QString path = dialog->selectedFiles().constFirst();
    // Only the last suffix counts, in any case: "show.QZS" stays as it is, "show" becomes
    // "show.qzs" and "show.v2" becomes "show.v2.qzs".
    if (QFileInfo(path).suffix().toLower() != QLatin1String("qzs"))
        path += QStringLiteral(".qzs");
    QString error;
    // Success is silent; a failure shows the path in the platform's own notation, followed by the
    // reason.
    if (AtomicFile::write(path, image, &error))
        return;
    MessageService::instance().show(this, Text(QStringLiteral("Export")),
                                    QDir::toNativeSeparators(path) + QStringLiteral(": ") + error,
                                    MessageService::Kind::Error);
}

void TMainForm::oMultipeSendClick()
{
    if (MultipeSendForm)
        MultipeSendForm->exec();
}
