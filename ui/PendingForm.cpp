/*
 * Builds a small dialog with one fixed sentence and either OK and Cancel or a single Close button.
 */
#include "PendingForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

PendingForm::PendingForm(QWidget* owner, const QString& className, bool offersOk) : QDialog(owner)
{
    setObjectName(className);
    setWindowTitle(className);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(notAvailableText(), this));
    auto* buttons = new QDialogButtonBox(
        offersOk ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Close, this);
    // OK ends the dialog as accepted. Cancel and Close both arrive as rejected, so a form without
    // OK is never accepted through its buttons.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString PendingForm::notAvailableText()
{
    return QStringLiteral("This function is not available yet.");
}
