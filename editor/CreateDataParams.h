#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class NFile;

// One request to the data-generation thread: the screen whose image is
// wanted, the stream it goes into, the caller's value and the object that
// receives the reply (NCreateDataThread::ReplyEvent).
struct CreateDataParams
{
    const NFile* file = nullptr; // not owned; must stay open until the reply
    QByteArray stream;           // filled by the thread
    int tag = 0;
    QPointer<QObject> window;    // the reply is dropped once this is gone
    QString errorText;           // the overlap message when the build was refused
};
