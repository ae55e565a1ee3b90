/*
 * Checks that a QTextDocument written by RichTextFormat reads back unchanged, and that malformed
 * bytes give an error instead of a document. The stored form is a magic prefix followed by one
 * CBOR map, so tests take it apart with containerOf, change the map and put it together again with
 * containerBytes. richDocument is the full sample behind the round-trip, truncation and mutation
 * tests, while block, table, cell and withBody build small containers by hand. The refusals of
 * hand-made containers mean something only because closely related ones are also read
 * successfully, so a change to those helpers must keep both sides working.
 */
#include "RichTextFormat.h"

#include <QBuffer>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

// Gives every pixel its own value, so a shifted row, swapped channel or lost alpha shows up in a
// comparison. Pixel (4, 2), for example, is red 200, green 200, blue 7, alpha 251. ARGB32 is not
// premultiplied, so the colours are kept exactly beside the slightly lowered alpha.
QImage testPicture()
{
    QImage image(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgba(x * 50, y * 100, 7, 255 - x));
    return image;
}

// A document with everything the editor offers: bold, sizes in points and
// pixels, colours, italic, underline, spacing, the four alignments, line
// spacing, a line break, a table with spans, cell alignment and borders, a
// table inside a cell, a picture and a horizontal line.
std::unique_ptr<QTextDocument> richDocument()
{
    auto doc = std::make_unique<QTextDocument>();
    QFont defaultFont(QStringLiteral("Arial"));
    defaultFont.setPointSize(10);
    doc->setDefaultFont(defaultFont);
    // Qt's own default margin is 4, so a margin dropped on the way through the file would not read
    // back as 3.
    doc->setDocumentMargin(3);
    // frameFormat() returns a copy; the background takes effect only once the changed copy is set
    // on the root frame again.
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    root.setBackground(QColor(0, 0, 0));
    doc->rootFrame()->setFrameFormat(root);

    QTextCursor c(doc.get());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    // A new document already has one empty paragraph, so its format is set in place; inserting a
    // block here would leave an empty paragraph in front.
    c.setBlockFormat(centred);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(24);
    bold.setForeground(QColor(255, 0, 0));
    bold.setFontFamilies({QStringLiteral("Arial")});
    c.insertText(QStringLiteral("Bold red 24"), bold);
    QTextCharFormat green;
    green.setForeground(QColor(0, 128, 0));
    // QTextCharFormat has a setter for point sizes only, so the pixel size is set as a raw
    // property. The loaded document is checked through the same property.
    green.setProperty(QTextFormat::FontPixelSize, 13);
    green.setFontItalic(true);
    green.setFontUnderline(true);
    green.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    green.setFontLetterSpacing(2);
    // The line separator breaks the line inside the paragraph, so this stays the same block, with
    // the bold run as its first fragment and this one as its second.
    c.insertText(QStringLiteral(" green") + QChar::LineSeparator + QStringLiteral("next line"), green);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setLineHeight(4, QTextBlockFormat::LineDistanceHeight);
    QTextCharFormat yellow;
    yellow.setForeground(QColor(255, 153, 0));
    yellow.setFontFamilies({QStringLiteral("SimSun")});
    c.insertBlock(right, yellow);
    c.insertText(QStringLiteral("右 right"), yellow);
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    c.insertBlock(justified);
    c.insertText(QStringLiteral("justified text that runs on"));

    QTextTableFormat tableFormat;
    tableFormat.setBorder(2);
    tableFormat.setBorderBrush(QColor(0, 128, 0));
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    // A negative spacing is valid and has to keep its sign; the loaded table is checked for
    // exactly -2.
    tableFormat.setCellSpacing(-2);
    tableFormat.setCellPadding(1);
    // An empty brush is still stored as a property, which is not the same as having no background
    // property. The comparison of the saved bytes notices if either turns into the other.
    tableFormat.setBackground(QBrush());
    tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                           QTextLength(QTextLength::FixedLength, 100),
                                           QTextLength(QTextLength::VariableLength, 0)});
    QTextTable* table = c.insertTable(3, 3, tableFormat);
    // The arguments are row, column, number of rows, number of columns. Cell (0, 0) then also
    // covers (0, 1), and cell (1, 2) also covers (2, 2), which leaves 7 cells in the 9 grid
    // positions.
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 2, 2, 1);
    QTextTableCellFormat middle;
    middle.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    middle.setBorderBrush(QBrush(QColor(255, 0, 0)));
    middle.setBorder(3);
    table->cellAt(0, 0).setFormat(middle);
    QTextTableCellFormat bottom;
    bottom.setVerticalAlignment(QTextCharFormat::AlignBottom);
    table->cellAt(1, 2).setFormat(bottom);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("merged"), bold);
    table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("tall"));
    // The inner table follows text in the same cell, and its first cell stays empty, so both mixed
    // cell content and an empty cell go through the format.
    QTextCursor inner = table->cellAt(2, 0).firstCursorPosition();
    inner.insertText(QStringLiteral("outer"));
    inner.insertTable(1, 2)->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("inner"));

    // insertTable left this cursor in the table's first cell. Without the move the pictures and
    // the closing text would land inside the table.
    c.movePosition(QTextCursor::End);
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pasted.png")), testPicture());
    QTextImageFormat picture;
    picture.setName(QStringLiteral("pasted.png"));
    // The picture is 5 pixels wide, so 10 is a display width that has to be stored apart from the
    // pixels.
    picture.setWidth(10);
    picture.setVerticalAlignment(QTextCharFormat::AlignBaseline);
    c.insertText(QStringLiteral("pic:"));
    c.insertImage(picture);
    // Two neighbouring pictures with an equal format share one text fragment of length 2, which
    // the count in the round-trip test allows for.
    c.insertImage(picture);

    QTextBlockFormat line;
    // A horizontal line is an ordinary empty paragraph carrying this property.
    line.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    c.insertBlock(line);
    c.insertBlock();
    c.insertText(QStringLiteral("end"));
    return doc;
}

// Skips the magic without checking it. Anything after it that is not a CBOR map comes back as an
// empty map, so this is meant for bytes that write() produced.
QCborMap containerOf(const QByteArray& bytes)
{
    return QCborValue::fromCbor(bytes.mid(RichTextFormat::magic().size())).toMap();
}

// The reverse of containerOf. The map is not checked, which lets tests store contents that write()
// would not produce.
QByteArray containerBytes(const QCborMap& map)
{
    return RichTextFormat::magic() + QCborValue(map).toCbor();
}

// A paragraph in its smallest form: empty format maps and a single run. The text goes in as given,
// so tests can put characters in it that a run must not contain.
QCborMap block(const QString& text)
{
    return QCborMap{{QStringLiteral("block"),
                     QCborMap{{QStringLiteral("fmt"), QCborMap{}},
                              {QStringLiteral("cfmt"), QCborMap{}},
                              {QStringLiteral("runs"), QCborArray{QCborMap{{QStringLiteral("text"), text},
                                                                           {QStringLiteral("fmt"), QCborMap{}}}}}}}};
}

// Holds no "font" entry, and such a container is still read. Runs refer to entries of `pictures`
// by index, so the order of that array matters.
QByteArray withBody(const QCborArray& body, const QCborArray& pictures = {})
{
    return containerBytes(QCborMap{{QStringLiteral("version"), 1},
                                   {QStringLiteral("body"), body},
                                   {QStringLiteral("pictures"), pictures}});
}

QByteArray png(const QImage& image)
{
    // The buffer writes into this array through a pointer, so the array must be declared first and
    // outlive it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Sizes are CBOR values so that tests can store floats and numbers beyond int.
QCborMap table(const QCborValue& rows, const QCborValue& cols, const QCborArray& cells)
{
    return QCborMap{{QStringLiteral("table"), QCborMap{{QStringLiteral("fmt"), QCborMap{}},
                                                       {QStringLiteral("rows"), rows},
                                                       {QStringLiteral("cols"), cols},
                                                       {QStringLiteral("cells"), cells}}}};
}

// The numbers are CBOR values for the same reason as in table(): 1.0 stays a float and 2^32 is not
// cut to int on its way into the map. The cell's content is always one paragraph "x".
QCborMap cell(const QCborValue& row, const QCborValue& col, const QCborValue& rowSpan, const QCborValue& colSpan)
{
    return QCborMap{{QStringLiteral("row"), row},           {QStringLiteral("col"), col},
                    {QStringLiteral("rowSpan"), rowSpan},   {QStringLiteral("colSpan"), colSpan},
                    {QStringLiteral("fmt"), QCborMap{}},    {QStringLiteral("body"), QCborArray{block("x")}}};
}

} // namespace

TEST(RichTextFormat, everyEditorFeatureSurvivesSaveAndLoad)
{
    const auto original = richDocument();
    // The first save is the reference: its bytes are loaded, and what was loaded is saved again
    // and compared as readable CBOR text, so a failure shows which entry differs.
    const QByteArray saved = RichTextFormat::write(*original);
    ASSERT_TRUE(RichTextFormat::hasMagic(saved));

    const RichTextFormat::ReadResult loaded = RichTextFormat::read(saved);
    // Must stop the test on failure, because the document is dereferenced right after.
    ASSERT_TRUE(loaded.ok()) << loaded.error.key().toStdString();
    const QTextDocument& doc = *loaded.document;

    // Saving what was loaded gives the same bytes: nothing was lost or added.
    EXPECT_EQ(QCborValue(containerOf(RichTextFormat::write(doc))).toDiagnosticNotation(QCborValue::LineWrapped).toStdString(),
              QCborValue(containerOf(saved)).toDiagnosticNotation(QCborValue::LineWrapped).toStdString());

    EXPECT_EQ(doc.toPlainText(), original->toPlainText());
    EXPECT_EQ(doc.blockCount(), original->blockCount());
    EXPECT_EQ(doc.defaultFont(), original->defaultFont());
    EXPECT_EQ(doc.documentMargin(), 3);
    EXPECT_EQ(doc.rootFrame()->frameFormat().background().color(), QColor(0, 0, 0));

    const QTextBlock first = doc.begin();
    EXPECT_EQ(first.blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(first.blockFormat().lineHeight(), 150);
    EXPECT_EQ(first.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    const QTextCharFormat boldFormat = first.begin().fragment().charFormat();
    EXPECT_EQ(boldFormat.fontWeight(), QFont::Bold);
    EXPECT_EQ(boldFormat.fontPointSize(), 24);
    EXPECT_EQ(boldFormat.foreground().color(), QColor(255, 0, 0));
    // Steps from the bold run to the second fragment of the first paragraph, the green one.
    const QTextCharFormat greenFormat = (++first.begin()).fragment().charFormat();
    EXPECT_EQ(greenFormat.intProperty(QTextFormat::FontPixelSize), 13);
    EXPECT_TRUE(greenFormat.fontItalic());
    EXPECT_TRUE(greenFormat.fontUnderline());
    EXPECT_EQ(greenFormat.fontLetterSpacing(), 2);
    EXPECT_EQ(first.next().blockFormat().alignment(), Qt::AlignRight);
    EXPECT_EQ(first.next().next().blockFormat().alignment(), Qt::AlignJustify);

    // Takes the first table directly below the root frame. The table nested in cell (2, 0) is not
    // a child of the root and is reached through childFrames() of this one.
    QTextTable* table = nullptr;
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable*>(frame);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->format().border(), 2);
    EXPECT_EQ(table->format().borderBrush().color(), QColor(0, 128, 0));
    EXPECT_EQ(table->format().cellSpacing(), -2);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    EXPECT_EQ(widths.at(0), QTextLength(QTextLength::FixedLength, 100));
    // A position covered by a merged cell returns that cell: asking for (0, 1) gives the cell
    // starting in column 0, and (2, 2) below gives the one starting in row 1.
    EXPECT_EQ(table->cellAt(0, 1).column(), 0);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(2, 2).row(), 1);
    EXPECT_EQ(table->cellAt(1, 2).rowSpan(), 2);
    const QTextTableCellFormat mergedFormat = table->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_EQ(mergedFormat.verticalAlignment(), QTextCharFormat::AlignMiddle);
    // setBorder and setBorderBrush on the cell format set all four sides; the top one is read back
    // here.
    EXPECT_EQ(mergedFormat.topBorderBrush().color(), QColor(255, 0, 0));
    EXPECT_EQ(mergedFormat.topBorder(), 3);
    EXPECT_EQ(table->cellAt(1, 2).format().verticalAlignment(), QTextCharFormat::AlignBottom);
    ASSERT_EQ(table->childFrames().size(), 1); // the table inside cell (2, 0)
    EXPECT_EQ(qobject_cast<QTextTable*>(table->childFrames().at(0))->columns(), 2);

    int pictures = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            // Counts characters, not fragments, since the two equal pictures can sit in one
            // fragment.
            pictures += int(it.fragment().length());
            const QTextImageFormat image = f.toImageFormat();
            EXPECT_EQ(image.width(), 10);
            // The picture is looked up by the name the loaded document uses, which need not be
            // "pasted.png". QImage's comparison also needs equal pixel formats, hence the
            // conversion before comparing.
            const QImage pixels = doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            EXPECT_EQ(pixels.convertToFormat(QImage::Format_ARGB32), testPicture());
        }
    }
    EXPECT_EQ(pictures, 2);
}

// Two stored documents each hold a "first picture"; one inserted into the
// other must bring its own, not show or overwrite the other's.
TEST(RichTextFormat, aDocumentInsertedIntoAnotherBringsItsOwnPictures)
{
    // Returns the saved bytes of a document that holds nothing but one 2 by 2 picture in a single
    // colour.
    const auto stored = [](Qt::GlobalColor colour) {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(colour);
        QTextDocument document;
        QTextCursor(&document).insertImage(image);
        return RichTextFormat::write(document);
    };
    // Lists the top-left pixel of each picture fragment in document order, looked up by name in
    // the given document. If both pictures ended up under one name, the result would show the same
    // colour twice or only once, instead of red and then blue.
    const auto colours = [](const QTextDocument& document) {
        QList<QRgb> found;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat()) {
                    const QVariant picture = document.resource(QTextDocument::ImageResource,
                                                               QUrl(format.toImageFormat().name()));
                    found << picture.value<QImage>().pixel(0, 0);
                }
            }
        }
        return found;
    };

    // Not const, unlike `blue`, because the insertion below changes this document through its
    // cursor.
    RichTextFormat::ReadResult red = RichTextFormat::read(stored(Qt::red));
    const RichTextFormat::ReadResult blue = RichTextFormat::read(stored(Qt::blue));
    ASSERT_TRUE(red.ok() && blue.ok());
    QTextCursor end(red.document.get());
    end.movePosition(QTextCursor::End);
    RichTextFormat::insert(*blue.document, end);

    const QList<QRgb> expected{QColor(Qt::red).rgb(), QColor(Qt::blue).rgb()};
    EXPECT_EQ(colours(*red.document), expected);
    // Saves and loads the combined document too, so the two pictures must also stay apart in the
    // file and not just in memory.
    const RichTextFormat::ReadResult again = RichTextFormat::read(RichTextFormat::write(*red.document));
    ASSERT_TRUE(again.ok()) << again.error.key().toStdString();
    EXPECT_EQ(colours(*again.document), expected);
}

// A new QTextDocument still has one empty paragraph, so what is saved differs from a container
// with an empty body, which is refused.
TEST(RichTextFormat, anEmptyDocumentSurvives)
{
    QTextDocument empty;
    const RichTextFormat::ReadResult loaded = RichTextFormat::read(RichTextFormat::write(empty));
    ASSERT_TRUE(loaded.ok()) << loaded.error.key().toStdString();
    EXPECT_TRUE(loaded.document->isEmpty());
}

TEST(RichTextFormat, everyTruncationIsRefusedWithAMessage)
{
    const QByteArray saved = RichTextFormat::write(*richDocument());
    // Tries the prefixes of length 0, 7, 14 and so on, not each possible length. The loop stops
    // before the full size, which is a valid container.
    for (qsizetype length = 0; length < saved.size(); length += 7) {
        const RichTextFormat::ReadResult result = RichTextFormat::read(saved.left(length));
        EXPECT_FALSE(result.ok()) << "accepted " << length << " of " << saved.size() << " bytes";
        EXPECT_FALSE(result.error.isEmpty());
    }
}

TEST(RichTextFormat, hostileContainersAreRefusedWithAMessage)
{
    const QByteArray saved = RichTextFormat::write(*richDocument());
    // Decodes the saved bytes anew for each case, so changes do not add up and a refusal comes
    // from the one change made.
    auto mutated = [&](const std::function<void(QCborMap&)>& change) {
        QCborMap map = containerOf(saved);
        change(map);
        return containerBytes(map);
    };
    // Sets one property in the format of the very first run, "Bold red 24". Format maps are keyed
    // by QTextFormat property numbers. toMap() and toArray() return copies, so each level has to
    // be written back into its parent, from the innermost outwards; leaving out one step would
    // leave the container unchanged and valid.
    auto firstRunFormat = [](QCborMap& map, qint64 id, const QCborValue& value) {
        QCborArray body = map.value(QStringLiteral("body")).toArray();
        QCborMap element = body.at(0).toMap();
        QCborMap b = element.value(QStringLiteral("block")).toMap();
        QCborArray runs = b.value(QStringLiteral("runs")).toArray();
        QCborMap run = runs.at(0).toMap();
        QCborMap fmt = run.value(QStringLiteral("fmt")).toMap();
        fmt.insert(id, value);
        run.insert(QStringLiteral("fmt"), fmt);
        runs[0] = run;
        b.insert(QStringLiteral("runs"), runs);
        element.insert(QStringLiteral("block"), b);
        body[0] = element;
        map.insert(QStringLiteral("body"), body);
    };
    // The loop includes MaxDepth, so it wraps the innermost paragraph in MaxDepth + 1 frames. Each
    // frame stands between two paragraphs, as the table cases show that a table at the start or
    // end of a body is refused; depth should be the only fault here.
    QCborArray nested{block("deepest")};
    for (int i = 0; i <= RichTextFormat::MaxDepth; ++i)
        nested = QCborArray{block("a"), QCborMap{{QStringLiteral("frame"), QCborMap{{QStringLiteral("fmt"), QCborMap{}},
                                                                                       {QStringLiteral("body"), nested}}}},
                            block("b")};
    // Points to picture 0. The same body serves several cases, which differ only in the pictures
    // stored with it: none at all, bytes that are no PNG, or a PNG that is too large.
    const QCborMap pictureRun{{QStringLiteral("picture"), 0}, {QStringLiteral("fmt"), QCborMap{}}};
    auto pictureBody = QCborArray{QCborMap{{QStringLiteral("block"), QCborMap{{QStringLiteral("fmt"), QCborMap{}},
                                                                               {QStringLiteral("cfmt"), QCborMap{}},
                                                                               {QStringLiteral("runs"), QCborArray{pictureRun}}}}}};

    // Cases aim at a single fault each, so tables stand between two paragraphs unless their
    // position is the point. The picture of 4096 by 4097 has 16,781,312 pixels, one row more than
    // a 4096 square, and Format_Mono keeps it at about 2 MiB in memory. Of the two cells in the
    // overlapping case, the first spans both columns and so already covers (0, 1).
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"nothing", QByteArray()},
        {"magic only", RichTextFormat::magic()},
        {"another format", QByteArray("{\\rtf1\\ansi hello}")},
        {"no document record", RichTextFormat::magic() + QCborValue(42).toCbor()},
        {"newer version", mutated([](QCborMap& m) { m.insert(QStringLiteral("version"), 2); })},
        {"no version", mutated([](QCborMap& m) { m.remove(QStringLiteral("version")); })},
        {"unknown property", mutated([&](QCborMap& m) { firstRunFormat(m, 0x7777, 1); })},
        {"object link property", mutated([&](QCborMap& m) { firstRunFormat(m, QTextFormat::ObjectIndex, 0); })},
        {"property of the wrong type", mutated([&](QCborMap& m) { firstRunFormat(m, QTextFormat::FontWeight, QStringLiteral("heavy")); })},
        {"huge margin", mutated([&](QCborMap& m) { firstRunFormat(m, QTextFormat::BlockTopMargin, 1e9); })},
        {"huge font size", mutated([&](QCborMap& m) { firstRunFormat(m, QTextFormat::FontPixelSize, 20000); })},
        {"font size of zero", mutated([&](QCborMap& m) { firstRunFormat(m, QTextFormat::FontPointSize, 0); })},
        {"huge default font", mutated([](QCborMap& m) { m.insert(QStringLiteral("font"), QStringLiteral("Arial,30000,-1,5,400,0,0,0,0,0")); })},
        {"bad default font", mutated([](QCborMap& m) { m.insert(QStringLiteral("font"), 17); })},
        {"empty body", withBody({})},
        {"newline inside a run", withBody({block(QStringLiteral("a\nb"))})},
        {"paragraph separator inside a run", withBody({block(QStringLiteral("a") + QChar::ParagraphSeparator)})},
        {"frame marker inside a run", withBody({block(QString(QChar(0xFDD0)))})},
        {"missing picture", withBody(pictureBody)},
        {"picture that is no PNG", withBody(pictureBody, {QByteArray("not a picture")})},
        {"picture too wide", withBody(pictureBody, {png(QImage(RichTextFormat::MaxPictureSide + 1, 1, QImage::Format_Mono))})},
        {"picture with too many pixels", withBody(pictureBody, {png(QImage(4096, 4097, QImage::Format_Mono))})},
        {"table first", withBody({table(1, 1, {cell(0, 0, 1, 1)}), block("x")})},
        {"table last", withBody({block("x"), table(1, 1, {cell(0, 0, 1, 1)})})},
        {"table without rows", withBody({block("x"), table(0, 1, {}), block("y")})},
        {"table too large", withBody({block("x"), table(200, 200, {}), block("y")})},
        {"overlapping cells", withBody({block("x"), table(1, 2, {cell(0, 0, 1, 2), cell(0, 1, 1, 1)}), block("y")})},
        {"missing cell", withBody({block("x"), table(1, 2, {cell(0, 0, 1, 1)}), block("y")})},
        {"span outside the table", withBody({block("x"), table(1, 2, {cell(0, 0, 1, 3)}), block("y")})},
        {"unknown element", withBody({block("x"), QCborMap{{QStringLiteral("chart"), QCborMap{}}}, block("y")})},
        {"nested too deep", withBody(nested)},
        {"larger than the limit", QByteArray(RichTextFormat::MaxBytes + 1, 'x')},
    };
    // Checks the error separately from the refusal, so a failed read without any message is a
    // failure as well.
    for (const auto& c : cases) {
        const RichTextFormat::ReadResult result = RichTextFormat::read(c.bytes);
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_FALSE(result.error.isEmpty()) << c.name;
    }
}

TEST(RichTextFormat, tableSizesThatWrapOverflowOrAreFloatsAreRefused)
{
    // Chosen for what is left after cutting to 32 bits: 2^32 becomes 0 and 2^32 + 1 becomes 1. A
    // reader that narrowed before checking would see a valid one-cell table. As a product, (2^32 +
    // 1) * 2^32 is 2^64 + 2^32, beyond 64 bits.
    constexpr qint64 twoTo62 = qint64(1) << 62;
    constexpr qint64 twoTo32 = qint64(1) << 32;
    // Fills a table of one row and four columns exactly. With those sizes it is accepted at the
    // end of this test, so the cells themselves are not the reason for a refusal.
    const QCborArray fourCells{cell(0, 0, 1, 1), cell(0, 1, 1, 1), cell(0, 2, 1, 1), cell(0, 3, 1, 1)};
    const struct {
        const char* name;
        QCborMap table;
    } cases[] = {
        // (2^62 + 1) * 4 wraps to 4 in 64 bits: four cells would "fill" it.
        {"rows times columns wrapping to 4", table(twoTo62 + 1, 4, fourCells)},
        {"rows times columns overflowing", table(twoTo32 + 1, twoTo32, fourCells)},
        {"rows at the largest integer", table(std::numeric_limits<qint64>::max(), 2, fourCells)},
        {"columns at the smallest integer", table(1, std::numeric_limits<qint64>::min(), fourCells)},
        {"rows beyond int", table(twoTo32 + 1, 1, {cell(0, 0, 1, 1)})},
        {"rows as a float beyond the integers", table(1e21, 1, {cell(0, 0, 1, 1)})},
        {"columns as a float beyond the integers", table(1, -1e300, {cell(0, 0, 1, 1)})},
        {"rows as a whole float", table(1.0, 1, {cell(0, 0, 1, 1)})},
        {"rows not a number", table(std::nan(""), 1, {cell(0, 0, 1, 1)})},
        {"rows as text", table(QStringLiteral("1"), 1, {cell(0, 0, 1, 1)})},
        {"cell row beyond int, 0 when cut", table(1, 1, {cell(twoTo32, 0, 1, 1)})},
        {"cell span beyond int, 1 when cut", table(1, 1, {cell(0, 0, twoTo32 + 1, 1)})},
        {"cell column as a float beyond the integers", table(1, 1, {cell(0, 1e21, 1, 1)})},
        {"cell span as a float", table(1, 1, {cell(0, 0, 1, 1.0)})},
        {"cell row at the smallest integer", table(1, 1, {cell(std::numeric_limits<qint64>::min(), 0, 1, 1)})},
    };
    for (const auto& c : cases) {
        const RichTextFormat::ReadResult result = RichTextFormat::read(withBody({block("x"), c.table, block("y")}));
        EXPECT_FALSE(result.ok()) << c.name;
        // Only the two table errors count. A refusal for some other reason, such as a broken
        // helper, would otherwise look like a pass.
        const QString key = result.error.key();
        EXPECT_TRUE(key == QLatin1String("DocTableTooLarge") || key == QLatin1String("DocBadTable"))
            << c.name << ": " << key.toStdString();
    }
    // The same table with honest sizes is read.
    EXPECT_TRUE(RichTextFormat::read(withBody({block("x"), table(1, 4, fourCells), block("y")})).ok());
}

// The counterpart to the refused tables: one cell spanning both columns fills a 1 by 2 table. The
// plain text has three lines, the paragraph before, the one in the cell and the one after.
TEST(RichTextFormat, aWellFormedHandMadeContainerIsRead)
{
    const RichTextFormat::ReadResult result =
        RichTextFormat::read(withBody({block("x"), table(1, 2, {cell(0, 0, 1, 2)}), block("y")}));
    ASSERT_TRUE(result.ok()) << result.error.key().toStdString();
    EXPECT_EQ(result.document->toPlainText(), QStringLiteral("x\nx\ny"));
}
