#include "RichTextInsert.h"

#include "AnsiCodec.h"
#include "MessageService.h"
#include "RichTextFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocumentFragment>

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
