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
#include <QTextDocument>

#include <functional>
#include <memory>
#include <optional>

namespace {

void Refuse(QWidget* parent, const QString& path, const QString& why)
{
    MessageService::instance().show(parent, QString(), QDir::toNativeSeparators(path) + QStringLiteral(": ") + why,
                                    MessageService::Kind::Warning);
}

using Insertion = std::function<void(QTextCursor&)>;

// RTF as word processors write it; a file the reader refuses is reported
// and nothing of it is inserted.
std::optional<Insertion> ReadRtf(const QString& path, QWidget* parent)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Refuse(parent, path, file.errorString());
        return std::nullopt;
    }
    if (file.size() > RtfReader::MaxBytes) {
        Refuse(parent, path, QStringLiteral("larger than %1 bytes").arg(RtfReader::MaxBytes));
        return std::nullopt;
    }
    RtfReader::ReadResult read = RtfReader::read(file.readAll());
    if (!read.ok()) {
        Refuse(parent, path, read.error);
        return std::nullopt;
    }
    std::shared_ptr<QTextDocument> document(std::move(read.document));
    return [document](QTextCursor& caret) { RichTextFormat::insert(*document, caret); };
}

std::optional<Insertion> ReadTextOrDocument(const QString& path, bool plain, QWidget* parent)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(RichTextFormat::MaxBytes);
    if (plain) {
        const QString text = AnsiCodec::system().decode(bytes);
        return [text](QTextCursor& caret) { caret.insertText(text); };
    }
    RichTextFormat::ReadResult read = RichTextFormat::read(bytes);
    if (!read.ok()) {
        MessageService::instance().show(parent, QString(), read.error, MessageService::Kind::Warning);
        return std::nullopt;
    }
    std::shared_ptr<QTextDocument> document(std::move(read.document));
    return [document](QTextCursor& caret) { RichTextFormat::insert(*document, caret); };
}

std::optional<Insertion> Read(const QString& path, QWidget* parent)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    static const QStringList pictures{QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("png"),
                                      QStringLiteral("jpg"), QStringLiteral("jpeg")};
    if (pictures.contains(extension)) {
        const QImage picture(path);
        if (picture.isNull())
            return std::nullopt;
        return [picture](QTextCursor& caret) { caret.insertImage(picture); };
    }
    if (extension == QLatin1String("rtf"))
        return ReadRtf(path, parent);
    if (extension == QLatin1String("txt") || extension == QLatin1String("hf"))
        return ReadTextOrDocument(path, extension == QLatin1String("txt"), parent);
    return std::nullopt;
}

// The document is stored in the rich-text form, whose reader has limits (a
// picture's size, the number of table cells, the whole size). What it could
// not read back would make the region or ".hf" file unreadable the next time
// it is opened, so the insertion is tried on a copy first. Empty when it fits.
QString StoredFormRefuses(const QTextCursor& caret, const Insertion& insert)
{
    const std::unique_ptr<QTextDocument> copy(caret.document()->clone());
    QTextCursor at(copy.get());
    at.setPosition(caret.anchor());
    at.setPosition(caret.position(), QTextCursor::KeepAnchor);
    insert(at);
    return RichTextFormat::read(RichTextFormat::write(*copy)).error;
}

} // namespace

namespace RichTextInsert {

bool InsertFile(QTextCursor& caret, const QString& path, QWidget* parent)
{
    const std::optional<Insertion> insert = Read(path, parent);
    if (!insert)
        return false;
    if (const QString why = StoredFormRefuses(caret, *insert); !why.isEmpty()) {
        Refuse(parent, path, why);
        return false;
    }
    (*insert)(caret);
    return true;
}

} // namespace RichTextInsert
