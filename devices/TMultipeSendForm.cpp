/*
 * Ties every stage of a group send together with one number, the row counter's value at the click.
 * SendBtnClick gives it to a new row and to the request it posts to the data thread. The answer
 * arrives in event(), where ImageBuilt writes the image to a file named after the number and puts
 * the same number in the network packet, while ImageRefused only reports the error. Library
 * replies bring the number back, and ForRowsWith finds the row that shows them.
 */
#include "TMultipeSendForm.h"

#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include "CaptionRoom.h"
#include "HandleCommMessage.h"
#include "NCARDTYPE.h"
#include "NControl.h"
#include "NCreateDataThread.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "NetMessageEvent.h"
#include "NqzFile.h"
#include "QtNetWindowHost.h"
#include "ScreenRequest.h"
#include "TMultipeSendFrame.h"
#include "WinColor.h"

namespace {

// Only screens with an address of their own can take a file transfer.
bool canReceive(const NqzFile& screen)
{
    // The mask is a set of bits, so a screen that offers other ways besides Ethernet still passes
    // the first test. The broadcast mode then rules it out, Ethernet bit or not.
    return (screen.GetCardCommMask() & NCARDTYPE::WayEthernet) != 0
           && screen.ethernet.mode != NETHERNETTYPE::ModeBroadcast;
}

} // namespace

TMultipeSendForm::TMultipeSendForm(QWidget* owner, const NControl& control, const NSetting& settings,
                                   const NLanguage& language, NCreateDataThread& dataThread,
                                   QtNetWindowHost* netHost, NetPoster poster)
    : QDialog(owner), m_control(control), m_settings(settings), m_language(language), m_dataThread(dataThread),
      m_poster(std::move(poster))
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TMultipeSendForm"));
    // Without a host the handle stays 0, and both the packets and the temporary file names carry
    // that 0.
    if (netHost)
        m_window = netHost->Register(this);

    CheckAllBtn = new QPushButton(this);
    CheckAllBtn->setObjectName(QStringLiteral("CheckAllBtn"));
    InverseBtn = new QPushButton(this);
    InverseBtn->setObjectName(QStringLiteral("InverseBtn"));
    SendBtn = new QPushButton(this);
    SendBtn->setObjectName(QStringLiteral("SendBtn"));
    ClearBtn = new QPushButton(this);
    ClearBtn->setObjectName(QStringLiteral("ClearBtn"));
    // Its caption is the stored one; no language text names it.
    ClearBtn->setText(QStringLiteral("Clear"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: red"));
    FileCheckList = new QListWidget(this);
    FileCheckList->setObjectName(QStringLiteral("FileCheckList"));
    FileCheckList->setFixedWidth(180);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setWidgetResizable(true);
    m_rowArea = new QWidget(ScrollBox);
    m_rowLayout = new QVBoxLayout(m_rowArea);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(1);
    // The stretch stays the last item because new rows go in at index 0; it takes up the spare
    // height, so a few rows sit at the top instead of spreading over the area.
    m_rowLayout->addStretch();
    ScrollBox->setWidget(m_rowArea);

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {CheckAllBtn, InverseBtn, SendBtn, ClearBtn}) {
        // Push buttons in a QDialog are auto-default otherwise, and Enter could then start a send
        // or clear rows.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addWidget(Label1, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(FileCheckList);
    body->addWidget(ScrollBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body, 1);
    resize(720, 400);

    connect(CheckAllBtn, &QPushButton::clicked, this, &TMultipeSendForm::CheckAllBtnClick);
    connect(InverseBtn, &QPushButton::clicked, this, &TMultipeSendForm::InverseBtnClick);
    connect(SendBtn, &QPushButton::clicked, this, &TMultipeSendForm::SendBtnClick);
    connect(ClearBtn, &QPushButton::clicked, this, &TMultipeSendForm::ClearBtnClick);
}

QString TMultipeSendForm::Text(const char* key) const
{
    return m_language.GetParam(QLatin1String(key));
}

QString TMultipeSendForm::TempFilePath(int tag) const
{
    // The handle's digits are followed directly by the tag's: handle 7 and tag 12 give "712.qs" in
    // the temporary folder.
    return QDir(m_settings.TempFolder).filePath(QString::number(m_window) + QString::number(tag)
                                                + QStringLiteral(".qs"));
}

void TMultipeSendForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Filling the list again then would throw away the user's ticks.
    if (!event->spontaneous())
        FormShow();
}

void TMultipeSendForm::ReplaceLanguage()
{
    // The remembered language starts at -1, so the first showing fetches the texts; later showings
    // do so only after the language has changed.
    if (m_translatedLanguage == int(m_settings.language))
        return;
    m_translatedLanguage = int(m_settings.language);
    setWindowTitle(Text("MultipeSend"));
    CheckAllBtn->setText(Text("CheckAll"));
    InverseBtn->setText(Text("Inverse"));
    SendBtn->setText(Text("send"));
    Label1->setText(Text("MultipeSendHint"));
}

void TMultipeSendForm::FormShow()
{
    ReplaceLanguage();
    FileCheckList->clear();
    // Item i stands for file i of the control, and SendBtnClick relies on this order to get from a
    // tick back to its file.
    for (int i = 0; i < m_control.GetFileCount(); ++i) {
        const NqzFile& screen = m_control.GetFile(i)->Document();
        auto* item = new QListWidgetItem(screen.GetFileName(), FileCheckList);
        // An item without the enabled flag is greyed and cannot be ticked by the user, but it
        // stays in the list so that the indexes still match.
        item->setFlags(Qt::ItemIsUserCheckable | (canReceive(screen) ? Qt::ItemIsEnabled : Qt::NoItemFlags));
        // A list item shows a check box only once it has a check state, so the unticked state has
        // to be set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
}

void TMultipeSendForm::CheckAllBtnClick()
{
    for (int i = 0; i < FileCheckList->count(); ++i) {
        QListWidgetItem* item = FileCheckList->item(i);
        // Setting a check state from code works on disabled items too, and SendBtnClick looks at
        // nothing but the tick. This test is what keeps screens that cannot receive out of a send.
        if (item->flags() & Qt::ItemIsEnabled)
            item->setCheckState(Qt::Checked);
    }
}

void TMultipeSendForm::InverseBtnClick()
{
    for (int i = 0; i < FileCheckList->count(); ++i) {
        QListWidgetItem* item = FileCheckList->item(i);
        if (item->flags() & Qt::ItemIsEnabled)
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TMultipeSendForm::ClearBtnClick()
{
    // Rows still under way go into a new list in their old order, so replies to come still find
    // them. Finished rows are deleted, and entries whose widget is already gone are dropped.
    QList<QPointer<TMultipeSendFrame>> kept;
    for (const QPointer<TMultipeSendFrame>& row : std::as_const(m_rows)) {
        if (!row)
            continue;
        if (row->Done())
            delete row.data();
        else
            kept.append(row);
    }
    m_rows = kept;
}

void TMultipeSendForm::SendBtnClick()
{
    // The list was filled when the form was shown; the second bound keeps the index valid if fewer
    // files are open by now.
    for (int i = 0; i < FileCheckList->count() && i < m_control.GetFileCount(); ++i) {
        if (FileCheckList->item(i)->checkState() != Qt::Checked)
            continue;
        const NFile* file = m_control.GetFile(i);
        auto request = std::make_unique<CreateDataParams>();
        request->file = file;
        // The counter is never set back, so each tag belongs to one row for the life of the form,
        // and a late reply cannot land on a newer row.
        request->tag = m_rowCounter;
        request->window = this;

        auto* row = new TMultipeSendFrame(m_rowArea, m_rowCounter, Text("Simplify"));
        row->SetFileName(file->Document().GetFileName());
        row->SetIPAddress(file->Document().ethernet.hostAddr);
        // The layout and m_rows both take the new row at the front and so stay in the same order:
        // with A and B ticked, B ends up above A.
        m_rowLayout->insertWidget(0, row);
        m_rows.prepend(row);
        ++m_rowCounter;
        // The success colour does not finish a row, so "Clear" leaves it alone while its image is
        // being built.
        row->SetFeedback(Text("GeneratingData"), WinColor(WinColor::Success));
        m_dataThread.Post(std::move(request));
    }
}

void TMultipeSendForm::ForRowsWith(int tag, const std::function<void(TMultipeSendFrame&)>& act) const
{
    // A tag whose row has been deleted matches nothing, so its reply is dropped quietly.
    for (const QPointer<TMultipeSendFrame>& row : m_rows) {
        if (row && row->Tag() == tag)
            act(*row);
    }
}

void TMultipeSendForm::ImageBuilt(QEvent* event)
{
    // The request moves out of the event into this method, which owns it and its image data until
    // it returns.
    std::unique_ptr<CreateDataParams> request = static_cast<NCreateDataThread::ReplyEvent*>(event)->TakeRequest();
    if (!request)
        return;
    const int tag = request->tag;
    const QString path = TempFilePath(tag);
    QString reason;
    // The file must be complete before the packet is posted, since the packet carries only its
    // path. A failed write puts the path and the reason in the row, finishes it and sends nothing.
    if (!AtomicFile::write(path, request->stream, &reason)) {
        const QString error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
        ForRowsWith(tag, [&](TMultipeSendFrame& row) { row.SetFeedback(error, WinColor(WinColor::Error)); });
        return;
    }
    ForRowsWith(tag, [this](TMultipeSendFrame& row) {
        row.SetFeedback(Text("WaitingToBeSent"), WinColor(WinColor::Success));
    });

    const NqzFile& screen = request->file->Document();
    // The route comes from the document as it is now, not from the address the row took over at
    // the click.
    const std::optional<ScreenRequest::Route> route = ScreenRequest::RouteFor(screen.ethernet);
    if (!route) {
        // A host address that is no IPv4 address goes nowhere, and says so as
        // the library would.
        ForRowsWith(tag, [this](TMultipeSendFrame& row) {
            HandleCommMessage(m_language, NET_MSG_ERROR, ScreenRequest::BadAddressError,
                              [&row](const QString& text, WinColor colour, QIODevice*) {
                                  row.SetFeedback(text, colour);
                              });
        });
        return;
    }
    // The library copies the request and its data during the call.
    QByteArray name = QFile::encodeName(path);
    // The byte array's size leaves out its own terminator, so one is added to be counted: a path
    // of 20 bytes is sent with length 21.
    name.append('\0');
    // The last field is the row's tag, which event() reads back from the lParam of the replies.
    const NetPacket packet{route->transport,
                           FileTransferCommand,
                           0,
                           0,
                           route->address,
                           reinterpret_cast<const std::uint8_t*>(name.constData()),
                           std::uint32_t(name.size()),
                           m_window,
                           std::uint32_t(tag)};
    m_poster(&packet);
}

void TMultipeSendForm::ImageRefused(QEvent* event)
{
    std::unique_ptr<CreateDataParams> request = static_cast<NCreateDataThread::ReplyEvent*>(event)->TakeRequest();
    if (!request)
        return;
    const QString error = request->errorText;
    // The error colour also finishes the row, so "Clear" can remove it.
    ForRowsWith(request->tag, [&](TMultipeSendFrame& row) { row.SetFeedback(error, WinColor(WinColor::Error)); });
}

bool TMultipeSendForm::event(QEvent* event)
{
    if (event->type() == NetMessageEvent::EventType()) {
        const int tag = int(static_cast<NetMessageEvent*>(event)->lParam());
        ForRowsWith(tag, [this, event](TMultipeSendFrame& row) {
            HandleCommMessage(
                m_language, event,
                [&row](const QString& text, WinColor colour, QIODevice* data) { row.SetFeedback(text, colour, data); },
                [&row](int value, int flag) { row.OnProgress(value, flag); });
        });
        // The message counts as handled even if no row has its tag any more.
        return true;
    }
    if (event->type() == NCreateDataThread::ReplyEvent::BuiltType()) {
        ImageBuilt(event);
        return true;
    }
    if (event->type() == NCreateDataThread::ReplyEvent::RefusedType()) {
        ImageRefused(event);
        return true;
    }
    return QDialog::event(event);
}
