#include "RichTextInsert.h"

#include "AnsiCodec.h"
#include "MessageService.h"
#include "NLanguage.h"
#include "RichTextFormat.h"
#include "RtfReader.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Where a file is inserted and whom to tell when it is not.
struct Target
{
    QWidget* parent;
    const NLanguage& language;

    void Refuse(const QString& path, const LanguageMessage& why) const
    {
        MessageService::instance().show(parent, QString(), language.Message(why.about(path)),
                                        MessageService::Kind::Warning);
    }
};

using Insertion = std::function<void(QTextCursor&)>;

std::optional<QByteArray> ReadAll(QFile& file, qint64 limit, const Target& target)
{
    if (!file.open(QIODevice::ReadOnly)) {
        target.Refuse(file.fileName(), LanguageMessage("FileNotOpened", file.errorString()));
        return std::nullopt;
    }
    return file.read(limit);
}

// One still picture, the first frame of an animation. Its size is checked
// before it is decoded: a picture beyond the stored form's limits could not
// be kept, and a large one would fail inside the decoder without a word.
std::optional<Insertion> ReadPicture(const QString& path, const Target& target)
{
    if (const QFileInfo file(path); file.isFile() && file.size() == 0) {
        target.Refuse(path, LanguageMessage("PictureEmpty"));
        return std::nullopt;
    }
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > RichTextFormat::MaxPictureSide || size.height() > RichTextFormat::MaxPictureSide
                           || qint64(size.width()) * size.height() > RichTextFormat::MaxPicturePixels)) {
        target.Refuse(path, LanguageMessage("PictureTooLarge", size.width(), size.height(), RichTextFormat::MaxPictureSide,
                                            RichTextFormat::MaxPicturePixels / RichTextFormat::MegaPixel));
        return std::nullopt;
    }
    const QImage picture = reader.read();
    if (picture.isNull()) {
        target.Refuse(path, reader.error() == QImageReader::FileNotFoundError
                                ? LanguageMessage("FileNotOpened", reader.errorString())
                                : LanguageMessage("PictureNotReadable"));
        return std::nullopt;
    }
    return [picture](QTextCursor& caret) { caret.insertImage(picture); };
}

// RTF as word processors write it; a file the reader refuses is reported
// and nothing of it is inserted.
std::optional<Insertion> ReadRtf(const QString& path, const Target& target)
{
    QFile file(path);
    if (file.size() > RtfReader::MaxBytes) {
        target.Refuse(path, LanguageMessage("RtfTooLarge", RtfReader::MaxBytes));
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = ReadAll(file, RtfReader::MaxBytes, target);
    if (!bytes)
        return std::nullopt;
    RtfReader::ReadResult read = RtfReader::read(*bytes);
    if (!read.ok()) {
        target.Refuse(path, read.error);
        return std::nullopt;
    }
    std::shared_ptr<QTextDocument> document(std::move(read.document));
    return [document](QTextCursor& caret) { RichTextFormat::insert(*document, caret); };
}

std::optional<Insertion> ReadTextOrDocument(const QString& path, bool plain, const Target& target)
{
    QFile file(path);
    const std::optional<QByteArray> bytes = ReadAll(file, RichTextFormat::MaxBytes, target);
    if (!bytes)
        return std::nullopt;
    if (plain) {
        const QString text = AnsiCodec::system().decode(*bytes);
        return [text](QTextCursor& caret) { caret.insertText(text); };
    }
    RichTextFormat::ReadResult read = RichTextFormat::read(*bytes);
    if (!read.ok()) {
        target.Refuse(path, read.error);
        return std::nullopt;
    }
    std::shared_ptr<QTextDocument> document(std::move(read.document));
    return [document](QTextCursor& caret) { RichTextFormat::insert(*document, caret); };
}

std::optional<Insertion> Read(const QString& path, const Target& target)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    static const QStringList pictures{QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("png"),
                                      QStringLiteral("jpg"), QStringLiteral("jpeg")};
    if (pictures.contains(extension))
        return ReadPicture(path, target);
    if (extension == QLatin1String("rtf"))
        return ReadRtf(path, target);
    if (extension == QLatin1String("txt") || extension == QLatin1String("hf"))
        return ReadTextOrDocument(path, extension == QLatin1String("txt"), target);
    return std::nullopt;
}

// The document is stored in the rich-text form, whose reader has limits (a
// picture's size, the number of table cells, the whole size). What it could
// not read back would make the region or ".hf" file unreadable the next time
// it is opened, so the insertion is tried on a copy first. Empty when it fits.
LanguageMessage StoredFormRefuses(const QTextCursor& caret, const Insertion& insert)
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

bool InsertFile(QTextCursor& caret, const QString& path, QWidget* parent, const NLanguage& language)
{
    const Target target{parent, language};
    const std::optional<Insertion> insert = Read(path, target);
    if (!insert)
        return false;
    if (const LanguageMessage why = StoredFormRefuses(caret, *insert); !why.isEmpty()) {
        target.Refuse(path, why);
        return false;
    }
    (*insert)(caret);
    return true;
}

} // namespace RichTextInsert
