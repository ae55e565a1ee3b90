#pragma once

#include <QDialog>

class NLanguage;
class NSetting;
class QLabel;
class QLineEdit;
class QPushButton;

// The access-code prompt that guards new screens, screen settings, firmware
// updates and the password toggle itself. Accepted (OK) only when the entry
// is exactly one of the codes NSetting accepts; a wrong code says so and the
// prompt stays open, with the refused code selected, for another try.
class TNPasswordForm : public QDialog
{
    Q_OBJECT
public:
    TNPasswordForm(QWidget* owner, const NSetting& settings, const NLanguage& language);

    // Shows a prompt modally; true when it ended with OK.
    static bool Ask(QWidget* owner, const NSetting& settings, const NLanguage& language);

    QLineEdit* pwEdit = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCtl = nullptr;
    QLabel* Label1 = nullptr;

public slots:
    void btnOKClick();
    void pwEditChange();

protected:
    // Enter anywhere in the prompt confirms, as the OK button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    const NSetting& m_settings;
    const NLanguage& m_language;
};
