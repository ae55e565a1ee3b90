/*
 * Shows the application's message, question and input boxes through one replaceable object.
 * Callers reach it through instance(), which prefers the installed service and otherwise returns
 * the one that opens real modal boxes.
 */
#include "MessageService.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

// Not owned, so a service has to be uninstalled before it is destroyed.
MessageService* installed = nullptr;

// Texts may name files or carry what a device sent: always plain text.
int runBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(byDefault);
    return box.exec();
}

} // namespace

void MessageService::show(QWidget* parent, const QString& caption, const QString& text, Kind kind)
{
    const QMessageBox::Icon icon = kind == Kind::Error     ? QMessageBox::Critical
                                   : kind == Kind::Warning ? QMessageBox::Warning
                                                           : QMessageBox::Information;
    runBox(parent, icon, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Cancel is the default button, so a hasty Enter does not confirm. Escape or closing the box
// counts as Cancel too.
bool MessageService::confirm(QWidget* parent, const QString& caption, const QString& text)
{
    return runBox(parent, QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                  QMessageBox::Cancel)
        == QMessageBox::Ok;
}

std::optional<QString> MessageService::ask(QWidget* parent, const QString& caption, const QString& prompt,
                                           const QString& value)
{
    // Tells an emptied field accepted with OK, which returns an empty string, from Cancel, which
    // returns no value.
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

MessageService& MessageService::instance()
{
    static MessageService real;
    return installed ? *installed : real;
}

// The former service is not remembered: after installing A, then B, then null, the real boxes are
// back, not A.
void MessageService::install(MessageService* service)
{
    installed = service;
}
