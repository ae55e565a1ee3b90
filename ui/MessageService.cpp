#include "MessageService.h"

#include <QMessageBox>

namespace {
MessageService* installed = nullptr;
}

void MessageService::show(QWidget* parent, const QString& caption, const QString& text, Kind kind)
{
    switch (kind) {
    case Kind::Information:
        QMessageBox::information(parent, caption, text);
        break;
    case Kind::Warning:
        QMessageBox::warning(parent, caption, text);
        break;
    case Kind::Error:
        QMessageBox::critical(parent, caption, text);
        break;
    }
}

bool MessageService::confirm(QWidget* parent, const QString& caption, const QString& text)
{
    return QMessageBox::question(parent, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel)
        == QMessageBox::Ok;
}

MessageService& MessageService::instance()
{
    static MessageService real;
    return installed ? *installed : real;
}

void MessageService::install(MessageService* service)
{
    installed = service;
}
