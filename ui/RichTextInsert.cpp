#include "RichTextInsert.h"

#include "AnsiCodec.h"
#include "MessageService.h"
#include "RichTextFormat.h"
#include "RtfReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace {

void Refuse(QWidget* parent, const QString& path, const QString& why)
{
    MessageService::instance().show(parent, QString(), QDir::toNativeSeparators(path) + QStringLiteral(": ") + why,
                                    MessageService::Kind::Warning);
}

// RTF as word processors write it; a file the reader refuses is reported
// and nothing of it is inserted.
bool InsertRtf(QTextCursor& caret, const QString& path, QWidget* parent)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Refuse(parent, path, file.errorString());
        return false;
    }
    if (file.size() > RtfReader::MaxBytes) {
        Refuse(parent, path, QStringLiteral("larger than %1 bytes").arg(RtfReader::MaxBytes));
        return false;
    }
    const RtfReader::ReadResult read = RtfReader::read(file.readAll());
    if (!read.ok()) {
        Refuse(parent, path, read.error);
        return false;
    }
    RtfReader::insert(*read.document, caret);
    return true;
}

} // namespace

namespace RichTextInsert {

bool InsertFile(QTextCursor& caret, const QString& path, QWidget* parent)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    static const QStringList pictures{QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("png"),
                                      QStringLiteral("jpg"), QStringLiteral("jpeg")};
    if (pictures.contains(extension)) {
        const QImage picture(path);
        if (picture.isNull())
            return false;
        caret.insertImage(picture);
        return true;
    }
    if (extension == QLatin1String("rtf"))
        return InsertRtf(caret, path, parent);
    if (extension == QLatin1String("txt") || extension == QLatin1String("hf")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.read(RichTextFormat::MaxBytes);
        if (extension == QLatin1String("txt")) {
            caret.insertText(AnsiCodec::system().decode(bytes));
            return true;
        }
        const RichTextFormat::ReadResult read = RichTextFormat::read(bytes);
        if (!read.ok()) {
            MessageService::instance().show(parent, QString(), read.error, MessageService::Kind::Warning);
            return false;
        }
        caret.insertFragment(QTextDocumentFragment(read.document.get()));
        return true;
    }
    return false;
}

} // namespace RichTextInsert
