/*
 * Lights a test pattern on the current screen for each button pressed. The constructor lays out a
 * three-column grid whose buttons each carry their own pattern number, and all of them lead to
 * btnYellowClick, which sends that number over the serial line, the network or both. FormShow sets
 * the captions at each showing, and WriteStatus puts timed status text in the label below the
 * buttons.
 */
#include "TTestForm.h"

#include "NCommBox.h"
#include "NqzFile.h"
#include "ScreenRequest.h"
#include "StatusLine.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// What patterns '1' to '7' light: a plain colour or a line pattern.
QIcon patternIcon(int pattern)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    switch (pattern) {
    case '1': painter.fillRect(pixmap.rect(), Qt::yellow); break;
    case '2': painter.fillRect(pixmap.rect(), Qt::red); break;
    case '3': painter.fillRect(pixmap.rect(), Qt::green); break;
    case '4':
        // Bars two pixels thick, one every four pixels, leave black between them: y = 0, 4 .. 28
        // gives eight bars.
        for (int y = 0; y < 32; y += 4)
            painter.fillRect(0, y, 32, 2, Qt::red);
        break;
    case '5':
        for (int x = 0; x < 32; x += 4)
            painter.fillRect(x, 0, 2, 32, Qt::red);
        break;
    case '6':
        for (int y = 0; y < 32; y += 4)
            painter.fillRect(0, y, 32, 2, Qt::green);
        break;
    default:
        for (int x = 0; x < 32; x += 4)
            painter.fillRect(x, 0, 2, 32, Qt::green);
        break;
    }
    return QIcon(pixmap);
}

} // namespace

TTestForm::TTestForm(QWidget* owner, DeviceDialogContext context) : DeviceDialog(owner, std::move(context))
{
    setObjectName(QStringLiteral("TTestForm"));
    auto* grid = new QGridLayout(this);
    // The cell number decides the place: cell 5 goes to row 5 / 3 = 1, column 5 % 3 = 2. The click
    // handler captures the pattern by value because it outlives this call.
    const auto button = [this, grid](const QString& name, int pattern, int at) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        b->setProperty("Tag", pattern);
        // 48 by 40 at the least; a longer caption widens its column.
        b->setMinimumHeight(40);
        grid->setColumnMinimumWidth(at % 3, 48);
        // These two get no picture; patternIcon would draw its default, green columns, for them.
        if (pattern != '0' && pattern != QuitPattern) {
            b->setIcon(patternIcon(pattern));
            b->setIconSize(QSize(32, 32));
        }
        connect(b, &QPushButton::clicked, this, [this, pattern] { btnYellowClick(pattern); });
        grid->addWidget(b, at / 3, at % 3);
        return b;
    };
    AdvGlowButton8 = button(QStringLiteral("AdvGlowButton8"), '0', 0);
    AdvGlowButton8->setText(QStringLiteral("■"));
    btnYellow = button(QStringLiteral("btnYellow"), '1', 1);
    // Pattern and cell advance together: i = 2 makes AdvGlowButton3 with pattern '4' in cell 4.
    for (int i = 0; i < 6; ++i)
        AdvGlowButton[i] = button(QStringLiteral("AdvGlowButton%1").arg(i + 1), '2' + i, 2 + i);
    AdvGlowButton7 = button(QStringLiteral("AdvGlowButton7"), QuitPattern, 8);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(Label1, 3, 0, 1, 3);
}


void TTestForm::FormShow()
{
    // The form is reused, so the label may still hold a message from the last showing.
    Label1->clear();
    setWindowTitle(Text("ScreenTest"));
    AdvGlowButton7->setText(Text("QuitTest"));
    InstallSinks();
}

void TTestForm::btnYellowClick(int pattern)
{
    const NqzFile* screen = CurrentScreen();
    if (!screen)
        return;
    // Two separate tests, not alternatives: a screen that has both links gets the pattern twice.
    if (HasSerial(*screen))
        m_context.commBox.TestScreen(std::uint8_t(pattern));
    if (HasNetwork(*screen))
        PostToScreen(*screen, ScreenRequest::TestScreen, {}, std::uint16_t(pattern));
}


void TTestForm::WriteStatus(const QString& text, WinColor colour)
{
    StatusLine::Show(Label1, StatusLine::Text(QTime::currentTime(), text), colour);
}
