/*
 * Shows one transfer as three labels and a progress bar. The form fills in name and address once,
 * after which replies drive SetFeedback and OnProgress. An error or information colour marks the
 * row as done, and nothing here takes that back, so a later green text leaves it finished.
 */
#include "TMultipeSendFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

TMultipeSendFrame::TMultipeSendFrame(QWidget* parent, int tag, const QString& simplifyText)
    : QWidget(parent), m_tag(tag), m_simplifyText(simplifyText)
{
    setObjectName(QStringLiteral("TMultipeSendFrame%1").arg(tag));
    setFixedHeight(RowHeight);
    lbFileName = new QLabel(this);
    lbFileName->setObjectName(QStringLiteral("lbFileName"));
    lbFileName->setFixedWidth(110);
    lbIPAddress = new QLabel(this);
    lbIPAddress->setObjectName(QStringLiteral("lbIPAddress"));
    lbIPAddress->setFixedWidth(100);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setTextVisible(false);
    progress->setFixedWidth(120);
    progress->setValue(0);
    lbFeedback = new QLabel(this);
    lbFeedback->setObjectName(QStringLiteral("lbFeedback"));
    // Plain text keeps Qt from reading a message that contains markup characters as rich text.
    lbFeedback->setTextFormat(Qt::PlainText);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(lbFileName);
    layout->addWidget(lbIPAddress);
    layout->addWidget(progress);
    layout->addWidget(lbFeedback, 1);
}

void TMultipeSendFrame::SetFileName(const QString& name)
{
    m_fileName = name;
    // A name of 16 characters is shown whole; one of 17 becomes its first 14 and three dots. The
    // tooltip has the full name.
    lbFileName->setText(name.size() > LongName ? name.left(ShortName) + QStringLiteral("...") : name);
    lbFileName->setToolTip(name);
}

void TMultipeSendFrame::SetIPAddress(const QString& address)
{
    // The broadcast address is replaced by the text for the simplified mode.
    lbIPAddress->setText(address == QLatin1String("255.255.255.255") ? m_simplifyText : address);
}

void TMultipeSendFrame::SetFeedback(const QString& text, WinColor colour, QIODevice*)
{
    lbFeedback->setText(text);
    QPalette palette = lbFeedback->palette();
    palette.setColor(QPalette::WindowText, colour.toQColor());
    lbFeedback->setPalette(palette);
    // Errors and the information colour (that of "FileSendComplete") end the
    // row's transfer; green texts are steps on the way.
    if (colour.value() == WinColor::Error || colour.value() == WinColor::Info)
        m_done = true;
}

void TMultipeSendFrame::OnProgress(int value, int flag)
{
    // OnProgress(200, 0) empties the bar and sets its end; OnProgress(50, 1) then fills a quarter.
    if (flag == 0) {
        progress->setMaximum(value);
        progress->setValue(0);
    } else {
        progress->setValue(value);
    }
}
