/*
 * Sends the ticked programs of a document one at a time, paced by a repeating timer and by the
 * reports that come back. FormShow fills the list, the button restarts the walk at the first
 * program, and Timer1Timer skips or sends the program at m_index. After a send m_ready stays false
 * until StatusWriter gets a success report, which also moves m_index on. Serial reports arrive
 * through two sinks that the constructor installs and FormClose removes, network replies through
 * event().
 */
#include "TFileSendForm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTime>
#include <QVBoxLayout>

#include "CaptionRoom.h"
#include "HandleCommMessage.h"
#include "MiniHtmlDelegate.h"
#include "NCommBox.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NqzFile.h"
#include "NqzProgram.h"

namespace {

constexpr WinColor ProgramColour{0xFF0000}; // blue, the colour of a program not sent yet

} // namespace

TFileSendForm::TFileSendForm(QWidget* owner, NFile& file, NCommBox& commBox, const NLanguage& language)
    : QDialog(owner), m_file(file), m_commBox(commBox), m_language(language)
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TFileSendForm"));
    setWindowTitle(language.GetParam(QStringLiteral("send")));

    ProgList = new QListWidget(this);
    ProgList->setObjectName(QStringLiteral("ProgList"));
    ProgList->setItemDelegate(new MiniHtmlDelegate(ProgList));
    Feedback = new QListWidget(this);
    Feedback->setObjectName(QStringLiteral("Feedback"));
    Feedback->setItemDelegate(new MiniHtmlDelegate(Feedback));
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setTextVisible(false);
    AdvGlowButton1 = new QPushButton(language.GetParam(QStringLiteral("send")), this);
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));

    auto* lists = new QHBoxLayout;
    lists->addWidget(ProgList, 1);
    lists->addWidget(Feedback, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(progress, 1);
    bottom->addWidget(AdvGlowButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(bottom);
    resize(560, 320);

    Timer1.setInterval(StepMs);
    connect(&Timer1, &QTimer::timeout, this, &TFileSendForm::Timer1Timer);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TFileSendForm::AdvGlowButton1Click);

    // Installed only here and removed by FormClose, so a form once closed gets no more serial
    // reports, even when shown again. The second progress argument is dropped, which leaves the
    // range of the bar as it is.
    m_commBox.SetDialogStatusSink([this](const QString& text, WinColor colour) { StatusWriter(text, colour); });
    m_commBox.SetDialogProgressSink([this](int value, int) { progress->setValue(value); });
    m_sinksInstalled = true;
}

TFileSendForm::~TFileSendForm()
{
    // The sinks point at this form: they must not outlive it.
    FormClose();
}

void TFileSendForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Refilling the list then would tick again what the user had unticked.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFileSendForm::FormShow()
{
    // Rows are added in program order, so row i stands for program i; Timer1Timer and MarkProgram
    // rely on that.
    ProgList->clear();
    const NqzFile& screen = m_file.Document();
    for (int i = 0; i < screen.GetProgramCount(); ++i) {
        auto* item = new QListWidgetItem(MiniHtmlDelegate::Line(screen.GetProgram(i)->name, ProgramColour), ProgList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

// Colours left by an earlier send would show a program as sent that this
// send never reached or that failed: every program starts as not sent yet.
void TFileSendForm::AdvGlowButton1Click()
{
    m_index = 0;
    m_ready = true;
    Feedback->clear();
    for (int i = 0; i < ProgList->count(); ++i)
        MarkProgram(i, ProgramColour);
    Timer1.start();
}

// With three programs and the second unticked, one tick sends program 0 and later ticks wait for
// its success report. The next tick marks program 1 red, the one after sends program 2, and the
// tick after its report finds m_index at 3 and stops.
void TFileSendForm::Timer1Timer()
{
    const NqzFile& screen = m_file.Document();
    if (m_index >= screen.GetProgramCount()) {
        m_index = 0;
        Timer1.stop();
        m_ready = false;
        return;
    }
    if (!m_ready)
        return;
    const QListWidgetItem* item = ProgList->item(m_index);
    if (item && item->checkState() != Qt::Checked) {
        MarkProgram(m_index, WinColor(WinColor::Error));
        ++m_index;
        return;
    }
    QByteArray packet;
    if (screen.GetProgram(m_index)->WritePacket(packet, 0) < 0) {
        MarkProgram(m_index, WinColor(WinColor::Error));
        ++m_index;
        return;
    }
    // Cleared before the hand-over, so that a success report made during SendProgram is not
    // overwritten.
    m_ready = false;
    m_commBox.SendProgram(std::move(packet));
}

void TFileSendForm::StatusWriter(const QString& text, WinColor colour)
{
    // The colour alone decides. Any other colour is only logged and leaves m_index and m_ready as
    // they are.
    if (colour.value() == WinColor::Success) {
        m_ready = true;
        MarkProgram(m_index, colour);
        const NqzProgram* program = m_file.Document().GetProgram(m_index);
        const QString time = QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
        AppendFeedback(MiniHtmlDelegate::Line(
            time + QStringLiteral(" :") + (program ? program->name : QString()) + QLatin1Char(' ') + text, colour));
        // Advanced last, since the mark and the feedback line still need the index of the
        // confirmed program.
        ++m_index;
    } else {
        AppendFeedback(MiniHtmlDelegate::Line(text, colour));
    }
}

void TFileSendForm::NetProgress(int value, int flag)
{
    // With flag 0 the value is the new maximum and the bar starts again at 0; otherwise it is the
    // position.
    if (flag == 0) {
        progress->setMaximum(value);
        progress->setValue(0);
    } else {
        progress->setValue(value);
    }
}

void TFileSendForm::MarkProgram(int index, WinColor colour)
{
    const NqzProgram* program = m_file.Document().GetProgram(index);
    if (QListWidgetItem* item = ProgList->item(index); item && program)
        item->setText(MiniHtmlDelegate::Line(program->name, colour));
}

void TFileSendForm::AppendFeedback(const QString& line)
{
    Feedback->addItem(line);
    Feedback->setCurrentRow(Feedback->count() - 1);
}

// Runs from done() and again from the destructor. The flag makes the second call do nothing, so it
// cannot remove sinks that another dialog has installed in the meantime.
void TFileSendForm::FormClose()
{
    if (!m_sinksInstalled)
        return;
    m_sinksInstalled = false;
    Timer1.stop();
    m_commBox.SetDialogStatusSink({});
    m_commBox.SetDialogProgressSink({});
}

void TFileSendForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

bool TFileSendForm::event(QEvent* event)
{
    if (HandleCommMessage(
            m_language, event, [this](const QString& text, WinColor colour, QIODevice*) { StatusWriter(text, colour); },
            [this](int value, int flag) { NetProgress(value, flag); }))
        return true;
    return QDialog::event(event);
}
