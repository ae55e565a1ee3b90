#pragma once

#include <QString>

#include <optional>

class QWidget;

// Every message and input box of the application goes through here, so that
// tests can put a recording service in its place and never block on a modal
// box.
class MessageService
{
public:
    enum class Kind { Information, Warning, Error };

    MessageService() = default;
    virtual ~MessageService() = default;
    MessageService(const MessageService&) = delete;
    MessageService& operator=(const MessageService&) = delete;

    // A box with an OK button.
    virtual void show(QWidget* parent, const QString& caption, const QString& text, Kind kind);
    // An OK/Cancel question; true for OK.
    virtual bool confirm(QWidget* parent, const QString& caption, const QString& text);
    // A one-line input box showing `value` to edit; the text on OK, nothing
    // on Cancel.
    virtual std::optional<QString> ask(QWidget* parent, const QString& caption, const QString& prompt,
                                       const QString& value);

    // The service in use: the one installed last, else the real boxes.
    static MessageService& instance();
    // Installs `service` (not owned) until it is uninstalled; null restores
    // the real boxes.
    static void install(MessageService* service);
};
