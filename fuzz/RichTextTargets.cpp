// The rich-text container: as bytes (a region's content, the text panel's
// documents) and as a ".hf" file a hypertext region shows; and RTF files.
#include "FuzzTarget.h"

#include "NDispData.h"
#include "NQZITEM.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "RichTextFormat.h"
#include "RichTextReport.h"
#include "RtfReader.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

namespace {

// What the reader accepts is written again, as the editor does on saving.
bool readRichText(const QByteArray& input)
{
    const RichTextFormat::ReadResult result = RichTextFormat::read(input);
    if (!result.ok())
        return false;
    RichTextFormat::write(*result.document);
    return true;
}

QList<QByteArray> richTextSeeds()
{
    QTextDocument empty;
    return {fuzzRichTextSample(), RichTextFormat::write(empty)};
}

// A hypertext region of a small screen shows the file as LED pages.
bool readHypertextFile(const QByteArray& input)
{
    static RichTextReport report;
    static NDispData disp(report);
    NqzFile screen;
    NqzRegion* region = screen.AddProgram()->AddRegion(NqzRegion::KindHypertext);
    region->RegionW = 64;
    region->RegionH = 32;
    region->AddItem(fuzzScratchFile(QStringLiteral("document.hf"), input), NQZITEM::TypeDocument);
    const int pages = disp.RenderHypertextItem(*region, 0, true);
    return pages > 0 && disp.LastError().isEmpty();
}

// An RTF file as an import takes it: read, inserted into the editor's
// document, and what was read saved in the stored form.
bool readRtf(const QByteArray& input)
{
    const RtfReader::ReadResult result = RtfReader::read(input);
    if (!result.ok())
        return false;
    QTextDocument editor;
    QTextCursor cursor(&editor);
    RichTextFormat::insert(*result.document, cursor);
    RichTextFormat::write(*result.document);
    return true;
}

// No writer of ours makes RTF: these are what word processors write, with
// the features the reader takes.
QList<QByteArray> rtfSeeds()
{
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(QColor(0, 160, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return {QByteArray(R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman\fcharset134 SimSun;}})"
                       R"({\colortbl;\red255\green0\blue0;\red0\green128\blue0;})"
                       R"(\pard\qc\sb120\sl360\slmult1\f0\fs24 Velmora {\b\cf1 bold} {\i\ul\cf2 green}\tab x\line y\par)"
                       R"(\pard\li720\fi-360 {\f1\'c4\'e3} \u20320?\par})"),
            QByteArray(R"({\rtf1 Before\par)"
                       R"(\trowd\trgaph30\clmgf\cellx1440\clmrg\cellx2880\clvmgf\clvertalc\cellx4320)"
                       R"(\pard\intbl A\cell \cell C\cell \row)"
                       R"(\trowd\trgaph30\cellx1440\cellx2880\clvmrg\cellx4320)"
                       R"(\pard\intbl D\cell{\b E}\cell \cell \row)"
                       R"(\pard After {\pict\pngblip\picw4\pich2\picwgoal240\pichgoal120 )")
                + png.toHex() + "}\\par}"};
}

} // namespace

QByteArray fuzzRichTextSample()
{
    QTextDocument document;
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(QColor(200, 40, 0));
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture")), picture);

    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(centred);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(12);
    bold.setForeground(QColor(255, 0, 0));
    cursor.insertText(QStringLiteral("Velmora "), bold);
    QTextImageFormat image;
    image.setName(QStringLiteral("picture"));
    cursor.insertImage(image);

    QTextTableFormat tableFormat;
    tableFormat.setBorder(1);
    tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 20),
                                           QTextLength(QTextLength::PercentageLength, 50),
                                           QTextLength(QTextLength::VariableLength, 0)});
    QTextTable* table = cursor.insertTable(2, 3, tableFormat);
    table->mergeCells(0, 0, 2, 1);
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("a"));
    table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("b"));
    cursor.movePosition(QTextCursor::End);
    QTextFrameFormat frameFormat;
    frameFormat.setBorder(2);
    frameFormat.setPadding(1);
    cursor.insertFrame(frameFormat)->firstCursorPosition().insertText(QStringLiteral("framed"));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("end"));
    return RichTextFormat::write(document);
}

void addRichTextTargets(QList<FuzzTarget>& into)
{
    into << FuzzTarget{"rich_text", readRichText, richTextSeeds}
         << FuzzTarget{"hypertext_file", readHypertextFile, richTextSeeds}
         << FuzzTarget{"rtf", readRtf, rtfSeeds};
}
