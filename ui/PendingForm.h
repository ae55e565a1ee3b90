#pragma once

#include <QDialog>

// A start-up form whose dialog is not built yet: it exists under its own
// class name so the start-up order holds, and says plainly, when shown, that
// the function is not available yet.
class PendingForm : public QDialog
{
public:
    // With `offersOk` the form has OK and Cancel, for callers that go on
    // only when it is accepted; otherwise it has a Close button.
    PendingForm(QWidget* owner, const QString& className, bool offersOk = false);

    // The sentence every command that is not built yet shows.
    static QString notAvailableText();
};
