// The status bar: communication state, advertisement line and web links.
#include "TMainForm.h"

#include <QMenu>

#include "IniFile.h"
#include "NCommBox.h"
#include "NControl.h"
#include "NFile.h"
#include "NqzFile.h"
#include "StartupForms.h"
#include "StatusPanel.h"
#include "TcreateBinForm.h"

namespace {

// Bits of the mask from GetCardCommMask, tested one by one, so a card may have both: a mask of 5
// means serial and Ethernet.
constexpr quint8 WaySerial = 1;
constexpr quint8 WayEthernet = 4;

// The first line of a section, key included; empty when there is none.
QString firstLine(const IniFile& file, const QString& section)
{
    const QStringList lines = file.sectionLines(section);
    return lines.isEmpty() ? QString() : lines.constFirst();
}

// What a line shows: the line without the key's three letters and "=".
QString shownText(const QString& line)
{
    // Cuts by position and does not look for the "=": "Txt=Hello" gives "Hello", and a line of
    // four characters or fewer gives an empty text.
    return line.mid(4);
}

} // namespace

void TMainForm::CommShowTimer()
{
    UpdateCommStatus();
}

void TMainForm::UpdateCommStatus()
{
    // The timer may still fire while the window is closing, so a closed window leaves its panels
    // alone.
    if (m_closed)
        return;
    NFile* file = m_control ? m_control->GetCurrentFile() : nullptr;
    if (!file) {
        commPanel->setImage(ImagePortOpen, StatusImage(ImagePortOpen));
        commPanel->setText(QStringLiteral("NULL"));
        return;
    }
    const NqzFile& doc = file->Document();
    const quint8 ways = doc.GetCardCommMask();
    if (ways & WaySerial) {
        const bool open = m_commBox->IsOpen();
        commPanel->setText(m_commBox->GetPortName() + QStringLiteral("  ") + QString::number(m_commBox->GetBaudrate())
                           + QStringLiteral("  ") + Text(open ? QStringLiteral("Open") : QStringLiteral("Close")));
        const int image = open ? ImagePortOpen : ImagePortClosed;
        commPanel->setImage(image, StatusImage(image));
    }
    // Not an else branch: for a card with both bits the Ethernet text and picture replace the
    // serial ones set just above.
    if (ways & WayEthernet) {
        commPanel->setImage(ImageEthernet, StatusImage(ImageEthernet));
        const QString where = doc.ethernet.mode == NETHERNETTYPE::ModeAddressed ? doc.ethernet.hostAddr
                                                                                : Text(QStringLiteral("Simplify"));
        commPanel->setText(Text(QStringLiteral("Ethernet")) + QStringLiteral(" : ") + where);
    }
}

void TMainForm::advertTimer()
{
    if (!m_advertFile || m_closed)
        return;
    const QStringList lines = m_advertFile->sectionLines(QStringLiteral("Advert"));
    if (lines.isEmpty())
        return;
    const QString text = shownText(lines.at(int(m_advertCounter % quint32(lines.size()))));
    advertPanel->setText(text);
    ++m_advertCounter;
    // A text of four characters or fewer leaves the panel's look as it was.
    if (text.size() > 4)
        advertPanel->setButtonLook(text.startsWith(QLatin1String("http")));
}

void TMainForm::SetUpWebLinks()
{
    if (!m_advertFile)
        return;
    // The length includes the key and "=", which take four characters, so an address needs at
    // least three characters before the menu appears.
    if (firstLine(*m_advertFile, QStringLiteral("URL")).size() > 6)
        hMenu->menuAction()->setVisible(true);
    if (firstLine(*m_advertFile, QStringLiteral("URL2")).size() > 6) {
        // A second address makes the advertisement panel look like a button from the start, before
        // the timer has shown any line.
        advertPanel->setButtonLook(true);
        m_advertClickBound = true;
    }
}

void TMainForm::OLhelpClick()
{
    if (!m_advertFile)
        return;
    OpenLink(shownText(firstLine(*m_advertFile, QStringLiteral("URL"))));
}

bool TMainForm::OpenLink(const QString& text)
{
    // Addresses come from a file anyone may have edited: only web pages
    // open, never a program, a script or a local file.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // The scheme is compared in lower case, and a host is required as well, so "http:" alone is
    // refused. False means that nothing was opened or that the opener itself failed.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return false;
    return UrlOpener(url);
}

void TMainForm::statusBarPanelClick(int panel)
{
    // Only panel 3, the advertisement line, reacts to a single click, and only while its text
    // begins like a web address.
    if (panel != 3)
        return;
    const QString text = advertPanel->text();
    if (text.size() > 4 && text.startsWith(QLatin1String("http")))
        OpenLink(text);
}

void TMainForm::statusBarPanelDblClick(int panel)
{
    // Panel 0 leads to the communication command. Panel 1 stays silent unless the marker file is
    // present and the form exists.
    if (panel == 0)
        sCommClick();
    else if (panel == 1 && MarkerFilePresent() && createBinForm)
        createBinForm->show();
}
