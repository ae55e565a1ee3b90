/*
 * Steps one communication box through a list of serial ports, giving each port a fixed timer
 * interval. A click takes a fresh port list, after which SearchNextPort keeps re-arming the
 * single-shot timer until the list is used up. Answers arrive separately, through the status sink
 * that FormShow installs, and are put down to whichever port the box holds at that moment. Closing
 * stops the timer, then takes both sinks out again.
 */
#include "TSearchform.h"

#include "CaptionRoom.h"
#include "NCommBox.h"
#include "NLanguage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TSearchform::TSearchform(QWidget* owner, NCommBox& commBox, const NLanguage& language)
    : QDialog(owner), m_commBox(commBox), m_language(language)
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TSearchform"));
    SearchCard = new QPushButton(this);
    SearchCard->setObjectName(QStringLiteral("SearchCard"));
    SearchLabel = new QLabel(this);
    SearchLabel->setObjectName(QStringLiteral("SearchLabel"));
    progress = new QProgressBar(this);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    CardInfoList = new QGroupBox(this);
    CardInfoList->setObjectName(QStringLiteral("CardInfoList"));
    cardInfo = new QLabel(CardInfoList);
    cardInfo->setObjectName(QStringLiteral("cardInfo"));
    cardInfo->setTextFormat(Qt::PlainText);
    (new QVBoxLayout(CardInfoList))->addWidget(cardInfo);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SearchCard);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SearchLabel);
    layout->addWidget(progress);
    layout->addWidget(CardInfoList);
    layout->addLayout(buttons);

    SearchCard->setText(m_language.GetParam(QStringLiteral("Search")));
    setWindowTitle(m_language.GetParam(QStringLiteral("Search")));
    SearchTimer.setSingleShot(true);
    SearchTimer.setTimerType(Qt::PreciseTimer); // each port gets its whole interval
    connect(&SearchTimer, &QTimer::timeout, this, &TSearchform::SearchNextPort);
    connect(SearchCard, &QPushButton::clicked, this, &TSearchform::SearchCardClick);
}

void TSearchform::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TSearchform::FormShow()
{
    m_commBox.SetDialogStatusSink([this](const QString& text, WinColor colour) { OnSearchLog(text, colour); });
    m_commBox.SetDialogProgressSink({});
}

void TSearchform::SearchCardClick()
{
    // The timer runs from the first port to the end of the last one's interval, so a second click
    // in that time is ignored and cannot reset m_next or the results halfway.
    if (SearchTimer.isActive())
        return;
    m_ports = m_commBox.PortList().Relist();
    m_next = 0;
    m_found.clear();
    cardInfo->clear();
    progress->setRange(0, int(m_ports.size()));
    progress->setValue(0);
    SearchNextPort();
}

// Each port gets its interval on the event loop rather than in a blocking
// wait, so the detection's replies are parsed while the search goes on.
void TSearchform::SearchNextPort()
{
    // The bar counts ports already finished. With three ports it shows 0, 1 and 2 as each starts,
    // and 3 on the last timeout, when the return below leaves the timer stopped.
    progress->setValue(m_next);
    if (m_next >= m_ports.size())
        return;
    const QString port = m_ports.at(m_next++);
    SearchLabel->setText(port);
    m_commBox.SetActive(false);
    m_commBox.SetPortName(port);
    m_commBox.StartDetect();
    SearchTimer.start(m_interval);
}

void TSearchform::OnSearchLog(const QString& text, WinColor)
{
    // Only the detection's success says anything about the port; its other
    // texts concern a port that has no controller.
    if (text != QLatin1String("baudrate"))
        return;
    // The name comes from the box because m_next already points past the port being tried.
    m_found << m_commBox.GetPortName() + QStringLiteral("  ") + QString::number(m_commBox.GetBaudrate());
    cardInfo->setText(m_found.join(QLatin1Char('\n')));
}

void TSearchform::done(int result)
{
    // Accepting, rejecting and the close box all end up in done, so the sink that captured this
    // dialog is removed whichever way it closes.
    FormClose();
    QDialog::done(result);
}

void TSearchform::FormClose()
{
    SearchTimer.stop();
    m_commBox.SetDialogStatusSink({});
    m_commBox.SetDialogProgressSink({});
    if (UpdateCommStatus)
        UpdateCommStatus();
}
