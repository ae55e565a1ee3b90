/*
 * Asks for a password in a modal dialog and reports only whether an accepted one was entered. Ask
 * builds the form and blocks in exec; btnOKClick puts the typed text to the settings and either
 * closes with Accepted or shows the error text, which pwEditChange clears at the next edit.
 * Settings and language are kept as references, so both must outlive the form.
 */
#include "TNPasswordForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CaptionRoom.h"
#include "NLanguage.h"
#include "NSetting.h"

TNPasswordForm::TNPasswordForm(QWidget* owner, const NSetting& settings, const NLanguage& language)
    : QDialog(owner), m_settings(settings), m_language(language)
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TNPasswordForm"));
    setWindowTitle(language.GetParam(QStringLiteral("PasswordAuthentication")));

    pwEdit = new QLineEdit(this);
    pwEdit->setObjectName(QStringLiteral("pwEdit"));
    pwEdit->setEchoMode(QLineEdit::Password);
    // The limit cuts pasted text as well as typed text, so a longer code can't be entered whole.
    pwEdit->setMaxLength(NSetting::MaxAccessCodeLength);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: red"));

    btnOK = new QPushButton(language.GetParam(QStringLiteral("OK")), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCtl = new QPushButton(language.GetParam(QStringLiteral("Cancel")), this);
    btnCtl->setObjectName(QStringLiteral("btnCtl"));
    // Enter is the form's own key (keyPressEvent), never a button's.
    for (QPushButton* b : {btnOK, btnCtl}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* fields = new QFormLayout;
    fields->addRow(language.GetParam(QStringLiteral("Password")), pwEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCtl);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Label1);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TNPasswordForm::btnOKClick);
    connect(btnCtl, &QPushButton::clicked, this, &QDialog::reject);
    connect(pwEdit, &QLineEdit::textChanged, this, &TNPasswordForm::pwEditChange);
}

bool TNPasswordForm::Ask(QWidget* owner, const NSetting& settings, const NLanguage& language)
{
    TNPasswordForm prompt(owner, settings, language);
    // Cancel, Escape and closing the window all end in a rejected result, so each of them gives
    // false.
    return prompt.exec() == QDialog::Accepted;
}

void TNPasswordForm::btnOKClick()
{
    if (m_settings.AcceptsCode(pwEdit->text())) {
        accept();
        // accept only hides the dialog and does not leave this function; without the return the
        // error text would be set after a correct code.
        return;
    }
    Label1->setText(m_language.GetParam(QStringLiteral("PasswordError")));
    // The next code typed replaces the refused one instead of adding to it;
    // selecting changes no text, so the reason stays until the user types.
    pwEdit->setFocus();
    pwEdit->selectAll();
}

void TNPasswordForm::pwEditChange()
{
    Label1->clear();
}

void TNPasswordForm::keyPressEvent(QKeyEvent* event)
{
    // Return is the key of the main block and Enter that of the number pad. Other keys go on to
    // QDialog, which needs Escape to reject.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
