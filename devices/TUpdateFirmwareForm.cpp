/*
 * Asks a controller for its version and sends it a chosen file through the serial box, showing
 * reports in a text area and a progress bar. Each button slot first looks up the current screen,
 * then hands its work to the comm box or posts network commands. Progress comes back along two
 * paths: serial blocks through the sink set in the constructor, network messages as Qt events
 * caught in event(). The serial path also shares m_lastBlock, which has to be zeroed before a
 * transfer starts.
 */
#include "TUpdateFirmwareForm.h"

#include "CommLog.h"
#include "HandleCommMessage.h"
#include "NCommBox.h"
#include "NCommFrame.h"
#include "NLanguage.h"
#include "NqzFile.h"

#include <QFile>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Network commands of the version query.
constexpr std::uint32_t FirmwareVersionCommand = 5;
constexpr std::uint32_t ManufactureDateCommand = 7;

// Returns the widget with its own type, so creating, naming and storing it fit in one expression.
template<typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TUpdateFirmwareForm::TUpdateFirmwareForm(QWidget* owner, DeviceDialogContext context, FileChooser chooseFile)
    : DeviceDialog(owner, std::move(context)), m_chooseFile(std::move(chooseFile))
{
    setObjectName(QStringLiteral("TUpdateFirmwareForm"));
    getVersion = named(new QPushButton(this), "getVersion");
    updateFirmware = named(new QPushButton(this), "updateFirmware");
    AdvGlowButton3 = named(new QPushButton(this), "AdvGlowButton3");
    Feedback = named(new QTextEdit(this), "Feedback");
    Feedback->setReadOnly(true);
    // A QTextEdit gets its mouse events on its viewport, so a filter on the edit itself would not
    // see the double click.
    Feedback->viewport()->installEventFilter(this);
    updateProgress = named(new QProgressBar(this), "updateProgress");
    SetProgressMaximum(0);
    updateProgress->setValue(0);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(getVersion);
    buttons->addWidget(updateFirmware);
    buttons->addWidget(AdvGlowButton3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(Feedback);
    layout->addWidget(updateProgress);

    setWindowTitle(Text("mUpdateFirmware"));
    getVersion->setText(Text("GetFirmwareVersion"));
    updateFirmware->setText(Text("mUpdateFirmware"));
    AdvGlowButton3->setText(QStringLiteral("写入字库"));

    connect(getVersion, &QPushButton::clicked, this, &TUpdateFirmwareForm::getVersionClick);
    connect(updateFirmware, &QPushButton::clicked, this, &TUpdateFirmwareForm::updateFirmwareClick);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &TUpdateFirmwareForm::AdvGlowButton3Click);

    InstallSinks();
    // The sink writes to updateProgress, so it is set only after that widget exists.
    m_context.commBox.SetDialogProgressSink([this](int value, int blockSize) { OnCommProgress(value, blockSize); });
}

bool TUpdateFirmwareForm::event(QEvent* event)
{
    // Network replies carry progress too, which the common dialog drops.
    if (HandleCommMessage(
            m_context.language, event,
            [this](const QString& text, WinColor colour, QIODevice*) { AddStatusLine(text, colour); },
            [this](int value, int flag) { OnNetProgress(value, flag); }))
        return true;
    return DeviceDialog::event(event);
}

bool TUpdateFirmwareForm::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the double click, so the text edit does not go on to select a word.
    if (watched == Feedback->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        FeedbackDblClick();
        return true;
    }
    return DeviceDialog::eventFilter(watched, event);
}

void TUpdateFirmwareForm::getVersionClick()
{
    const NqzFile* screen = CurrentScreen();
    if (!screen)
        return;
    // The serial and network checks are independent: when both hold, the query goes out both ways.
    if (HasSerial(*screen))
        m_context.commBox.SendCommand(QByteArray("1"), NCommFrame::FirmwareVersion);
    if (HasNetwork(*screen)) {
        PostToScreen(*screen, FirmwareVersionCommand);
        PostToScreen(*screen, ManufactureDateCommand);
    }
}

std::optional<QByteArray> TUpdateFirmwareForm::ChooseSerialFile()
{
    // Calling an empty std::function throws, so a missing chooser ends here just like a missing
    // screen.
    const NqzFile* screen = CurrentScreen();
    if (!screen || !m_chooseFile)
        return std::nullopt;
    const QString path = m_chooseFile(QString::fromLatin1(FileFilter));
    if (path.isEmpty() || !HasSerial(*screen))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSerial) << "cannot read" << path << file.errorString();
        AddStatusLine(QStringLiteral("Error ( ") + path + QStringLiteral(" : ") + file.errorString()
                          + QStringLiteral(" )"),
                      WinColor(WinColor::Error));
        return std::nullopt;
    }
    // An empty file yields an empty array, which still counts as a choice; callers stop only on
    // nullopt.
    return file.readAll();
}

void TUpdateFirmwareForm::updateFirmwareClick()
{
    const std::optional<QByteArray> file = ChooseSerialFile();
    if (!file)
        return;
    // Zeroed before the call, because blocks may be reported while it is still running; a later
    // reset would lose them.
    m_lastBlock = 0;
    ShowBlockCount(m_context.commBox.UpdateFirmware(*file));
}

void TUpdateFirmwareForm::AdvGlowButton3Click()
{
    const std::optional<QByteArray> file = ChooseSerialFile();
    if (!file)
        return;
    m_lastBlock = 0;
    ShowBlockCount(m_context.commBox.UpdateFontData(*file));
}

void TUpdateFirmwareForm::ShowBlockCount(int count)
{
    // Font data hands its first block over before the count comes back, so
    // the bar takes the block last reported once it has its maximum.
    SetProgressMaximum(count);
    // With 40 blocks and block 1 already reported, the bar shows 1 of 40. With a count of 0, qMin
    // gives 0 and the bar stays empty.
    updateProgress->setValue(qMin(m_lastBlock, count));
}

// Qt draws a bar from 0 to 0 as busy; with nothing to send it stays empty.
void TUpdateFirmwareForm::SetProgressMaximum(int count)
{
    updateProgress->setRange(0, qMax(count, 1));
}

void TUpdateFirmwareForm::FeedbackDblClick()
{
    Feedback->clear();
}

void TUpdateFirmwareForm::WriteStatus(const QString& text, WinColor colour)
{
    AddStatusLine(text, colour);
}

void TUpdateFirmwareForm::AddStatusLine(const QString& text, WinColor colour)
{
    QTextCursor cursor(Feedback->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block, so inserting another would leave a blank first
    // line.
    if (!Feedback->document()->isEmpty())
        cursor.insertBlock();
    // A fresh format goes with each insert, so a line's colour does not depend on the line before
    // it.
    QTextCharFormat format;
    format.setForeground(colour.toQColor());
    cursor.insertText(text, format);
    // Handing the cursor back to the widget also scrolls the newest line into view.
    Feedback->setTextCursor(cursor);
}

void TUpdateFirmwareForm::OnCommProgress(int value, int)
{
    // A negative value leaves both the bar and m_lastBlock as they were.
    if (value < 0)
        return;
    m_lastBlock = value;
    updateProgress->setValue(value);
}

void TUpdateFirmwareForm::OnNetProgress(int value, int flag)
{
    // A call with (50, 0) sets the range to 0..50 and rewinds the bar; a following (12, 1) moves
    // it to 12. m_lastBlock is not touched, as it belongs to the serial path.
    if (flag == 0) {
        SetProgressMaximum(value);
        updateProgress->setValue(0);
    } else {
        updateProgress->setValue(value);
    }
}

