#include "TNAboutForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>
#include <QVBoxLayout>

#include "NLanguage.h"

TNAboutForm::TNAboutForm(QWidget* owner, const NLanguage& language) : QDialog(owner), m_language(language)
{
    setObjectName(QStringLiteral("TNAboutForm"));
    setWindowTitle(QStringLiteral("QZ2012"));
    setFixedSize(400, 155);

    AdvGroupBox1 = new QGroupBox(this);
    AdvGroupBox1->setGeometry(10, 10, 380, 135);

    Image1 = new QLabel(AdvGroupBox1);
    Image1->setGeometry(76, 32, 32, 32);
    Image1->setPixmap(QPixmap(QStringLiteral(":/icons/about.png")));

    RTFLabel2 = new QLabel(AdvGroupBox1);
    RTFLabel2->setGeometry(86 + 32, 32, 245, 38);
    RTFLabel2->setText(QStringLiteral("<b>Velmora 2012</b><br>LED display screen editor"));

    RTFLabel1 = new QLabel(AdvGroupBox1);
    RTFLabel1->setGeometry(31, 76, 329, 37);
    RTFLabel1->setText(QStringLiteral("Screens, programs and regions for LED controller cards,<br>"
                                      "sent over a serial line, Ethernet or a USB disk."));
}

void TNAboutForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TNAboutForm::FormShow()
{
    setWindowTitle(m_language.GetParam(QStringLiteral("About")));
}
