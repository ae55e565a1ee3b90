/*
 * Lays out the about box once, in the constructor, and lets the layout decide the window's size.
 * The title set there is provisional: each time the program shows the dialog, showEvent calls
 * FormShow, which puts the translated caption in its place.
 */
#include "TNAboutForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>
#include <QVBoxLayout>

#include "CaptionRoom.h"
#include "NLanguage.h"

// The language object is kept by reference, so it must outlive the dialog.
TNAboutForm::TNAboutForm(QWidget* owner, const NLanguage& language) : QDialog(owner), m_language(language)
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TNAboutForm"));
    setWindowTitle(QStringLiteral("QZ2012"));

    AdvGroupBox1 = new QGroupBox(this);
    // This is a lower limit only; longer texts still widen or heighten the box.
    AdvGroupBox1->setMinimumSize(380, 135);

    Image1 = new QLabel(AdvGroupBox1);
    Image1->setFixedSize(32, 32);
    Image1->setPixmap(QPixmap(QStringLiteral(":/icons/about.png")));

    RTFLabel2 = new QLabel(AdvGroupBox1);
    RTFLabel2->setText(QStringLiteral("<b>Velmora 2012</b><br>LED display screen editor"));

    RTFLabel1 = new QLabel(AdvGroupBox1);
    RTFLabel1->setText(QStringLiteral("Screens, programs and regions for LED controller cards,<br>"
                                      "sent over a serial line, Ethernet or a USB disk."));

    // The picture and the name side by side, the description below them; the
    // box grows with its texts and the window keeps the size they give it.
    auto* title = new QHBoxLayout;
    // The stretch here and the one at the end of the row share the spare width, which keeps the
    // picture and the name centred together.
    title->addStretch();
    title->addWidget(Image1, 0, Qt::AlignTop);
    title->addSpacing(10);
    title->addWidget(RTFLabel2);
    title->addStretch();
    auto* box = new QVBoxLayout(AdvGroupBox1);
    box->setContentsMargins(20, 20, 20, 12);
    box->addLayout(title);
    box->addWidget(RTFLabel1, 0, Qt::AlignHCenter);
    box->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(AdvGroupBox1);
    // The window follows the layout's size hint, so the user cannot resize it, and a changed label
    // text resizes it by itself.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TNAboutForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; the caption needs no refresh then.
    if (!event->spontaneous())
        FormShow();
}

void TNAboutForm::FormShow()
{
    // Looked up at every show, so a language changed in the meantime takes effect without
    // rebuilding the dialog.
    setWindowTitle(m_language.GetParam(QStringLiteral("About")));
}
