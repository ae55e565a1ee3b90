#include <gtest/gtest.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CaptionRoom.h"

// A button whose caption changes while a task runs ("Detect", then
// "Detecting...") widened its dialog and moved what stood beside it, and
// a shorter caption narrowed it.
TEST(CaptionRoom, aButtonWithCaptionsInTurnKeepsItsDialogsSizeAndItsNeighboursPlaces)
{
    QDialog dialog;
    auto* layout = new QHBoxLayout(&dialog);
    auto* field = new QLineEdit(&dialog);
    auto* button = new QPushButton(QStringLiteral("Detect"), &dialog);
    auto* after = new QLabel(QStringLiteral("57600"), &dialog);
    layout->addWidget(field);
    layout->addWidget(button);
    layout->addWidget(after);
    const QStringList captions{QStringLiteral("Detect"), QStringLiteral("Detecting a rather long while..."),
                               QStringLiteral("Go")};
    CaptionRoom::EveryCaption(button, captions);
    dialog.show();
    layout->activate();
    const QSize size = dialog.size();
    const int afterAt = after->x();
    EXPECT_EQ(button->text(), QStringLiteral("Detect")) << "the caption shown stays";
    for (const QString& caption : captions) {
        button->setText(caption);
        layout->activate();
        EXPECT_EQ(dialog.size(), size) << caption.toStdString();
        EXPECT_EQ(after->x(), afterAt) << caption.toStdString();
    }
}
