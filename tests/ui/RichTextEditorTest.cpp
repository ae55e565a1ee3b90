// The rich-text editor dialog on its own, shown without a modal loop and
// driven with real clicks and key presses; closing it is what saves.

#include "EditorDriver.h"
#include "LanguageMessage.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "PanelTestHost.h"
#include "RichTextFormat.h"
#include "TNTableForm.h"
#include "TNhfEditorForm.h"
#include "TableMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns the entries in order, so that one comparison covers their texts, their number and their
// sequence.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Keeps one editor at a time in form, opened on a record that the test owns. The editor writes its
// result through that record on closing, so a test declares the record first, calls Close while it
// is still in scope and only then looks at what was stored.
class EditorFixture : public ::testing::Test
{
protected:
    QString Folder() const { return host.settings->ProjectFolder; }
    // Looks the text up in the host's current language, so expectations follow a language switch
    // instead of repeating the wording.
    QString Text(const char* key) const { return host.language->GetParam(QString::fromLatin1(key)); }

    // An editor on a file record, shown as the user sees it (not modal).
    TNhfEditorForm& OnFile(NFileEdit& edit)
    {
        // The new editor is constructed before the assignment destroys a previous one, so tests
        // call Close before they open the next.
        form = std::make_unique<TNhfEditorForm>(nullptr, *host.language, Folder(), edit);
        return Show();
    }
    TNhfEditorForm& OnStream(NStreamEdit& edit)
    {
        form = std::make_unique<TNhfEditorForm>(nullptr, *host.language, Folder(), edit);
        return Show();
    }
    TNhfEditorForm& Show()
    {
        // Takes the place of the open dialog: each request is recorded in asked, then answered
        // with the next entry of chosen. An answer is used up once given, and an empty string
        // stands for a cancelled dialog.
        form->ChooseFile = [this](const QString& folder, const QString& filter) {
            asked.append({folder, filter});
            return chosen.isEmpty() ? QString() : chosen.takeFirst();
        };
        form->show();
        // Only EXPECT can be used here, since ASSERT needs a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }
    // Destroys the editor after closing it, so that later checks can rest only on the record or
    // the file and not on what the editor still had in memory.
    void Close()
    {
        form->close();
        form.reset();
    }
    QString Picture(const QString& name) const
    {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        const QString path = QDir(host.home.path()).filePath(name);
        // With a null format QImage picks the format from the file's suffix; for .jpeg the format
        // is named outright.
        EXPECT_TRUE(image.save(path, name.endsWith(QLatin1String(".jpeg")) ? "JPEG" : nullptr));
        return path;
    }
    // Writes the bytes unchanged, as the file is not opened in text mode, so it serves for
    // documents and pictures as well as text. The name may include a folder, which must already
    // exist. The file is closed when the function returns, before the caller uses the path.
    QString TextFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = QDir(host.home.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Clicks OK or Cancel in the table dialog when it is the one showing;
    // true when it was.
    static bool AnswerTableDialog(bool ok)
    {
        // The cast gives null both when no modal widget is showing and when it is some other
        // dialog, so nothing is clicked and the result is false.
        auto* dialog = qobject_cast<TNTableForm*>(QApplication::activeModalWidget());
        if (dialog)
            QTest::mouseClick(ok ? dialog->btnOk : dialog->btnCancel, Qt::LeftButton);
        return dialog;
    }
    // Clicks the entry at its place in the menu as a user would, which needs the menu to be on the
    // screen first. The short wait at the end lets queued events run before the caller checks the
    // effect. A failed ASSERT leaves only this function, not the calling test.
    static void ClickEntry(QMenu* menu, QAction* entry)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        QTest::qWait(1);
    }

    // Declared ahead of form and therefore destroyed after it, so the language handed to the
    // editor outlives the editor.
    PanelTestHost host;
    RecordingMessages messages;
    std::unique_ptr<TNhfEditorForm> form;
    QStringList chosen;                   // the open dialog's next answers; empty: cancelled
    QList<QPair<QString, QString>> asked; // folder and filter of each open dialog
};

TEST_F(EditorFixture, opensWithItsListsAndTranslatedCaptions)
{
    QByteArray stream;
    // The 2 is the vertical alignment, which must show as the pressed centre button below; false
    // leaves single-line mode off.
    NStreamEdit edit{stream, 2, false};
    TNhfEditorForm& editor = OnStream(edit);

    EXPECT_EQ(editor.windowTitle(), Text("Editor"));
    EXPECT_EQ(editor.openBtn->text(), Text("Open"));
    EXPECT_EQ(editor.insertPicture->text(), Text("Pictrue"));
    EXPECT_EQ(editor.N6->text(), Text("Cut"));
    EXPECT_EQ(editor.charSpacingLabel->text(), Text("CharSpacing"));
    EXPECT_EQ(editor.tableBtn->text(), Text("Table"));
    EXPECT_EQ(editor.tableMenu->tmNew->text(), Text("NewTable"));
    EXPECT_EQ(Items(editor.EditColor), QStringList({Text("Red"), Text("Green"), Text("Yellow")}));
    // Sizes run from 5 to 99, which makes 99 - 5 + 1 = 95 entries with 99 at index 94.
    EXPECT_EQ(editor.EditSize->count(), 95);
    EXPECT_EQ(editor.EditSize->itemText(0), QStringLiteral("5"));
    EXPECT_EQ(editor.EditSize->itemText(94), QStringLiteral("99"));
    // From -99 to 99 with zero included there are 199 values.
    EXPECT_EQ(editor.charSpacing->count(), 199);
    EXPECT_EQ(editor.charSpacing->itemText(0), QStringLiteral("-99"));
    QStringList spacings;
    for (int percent = 50; percent <= 195; percent += 5)
        spacings << QString::number(percent);
    EXPECT_EQ(Items(editor.lineSpacing), spacings);
    EXPECT_TRUE(editor.EditFont->findText(QStringLiteral("Arial")) >= 0) << "documents ask for Arial";
    EXPECT_EQ(editor.EditFont->currentText(), QStringLiteral("Arial")) << "the controls follow the caret";
    EXPECT_TRUE(editor.EditValignCenter->isChecked());
    EXPECT_EQ(editor.focusWidget(), editor.rve);
    Close();
}

// Every formatting control reaches the document, survives a close and a
// reopening, and the controls then follow the caret again without writing.
TEST_F(EditorFixture, formatsAlignmentAndPicturesSurviveClosingAndReopening)
{
    QByteArray stream;
    NStreamEdit edit{stream, 0, false};
    TNhfEditorForm& editor = OnStream(edit);
    TypeInto(editor, QStringLiteral("AB"));
    // The selection makes the controls below act on the two letters already typed, not just on
    // text typed later.
    SelectAll(editor);
    Click(editor.EditBold);
    Click(editor.EditUnderline);
    ChooseByKeys(editor.EditSize, QStringLiteral("20"));
    ASSERT_TRUE(Choose(editor.EditColor, 1));
    ChooseByKeys(editor.charSpacing, QStringLiteral("-2"));
    Click(editor.EditAlignCenter);
    ChooseByKeys(editor.lineSpacing, QStringLiteral("150"));
    Click(editor.EditValignBottom);
    EXPECT_EQ(edit.valign, 1) << "the vertical alignment is written at once";
    // End drops the selection and puts the caret behind "AB"; with the selection still in place
    // the picture would replace the letters.
    QTest::keyClick(editor.rve, Qt::Key_End);
    ASSERT_TRUE(editor.InsertFile(Picture(QStringLiteral("dot.png"))));
    EXPECT_TRUE(stream.isEmpty()) << "the stream is written when the editor closes";
    Close();

    // The stored bytes are read back without the editor, so a mistake in saving cannot be hidden
    // by the editor's own state.
    const DocumentFacts stored = DocumentFacts::Of(stream);
    // A picture counts as one object replacement character in the plain text, so "AB" and the
    // picture make three characters.
    EXPECT_EQ(stored.text, QStringLiteral("AB") + QChar(QChar::ObjectReplacementCharacter));
    EXPECT_TRUE(stored.bold);
    EXPECT_EQ(stored.colour, QColor(0, 0x80, 0));
    EXPECT_EQ(stored.alignment, Qt::AlignHCenter);
    EXPECT_EQ(stored.pictures, 1);

    // The vertical alignment is handed over in the record beside the stream, so the value left by
    // the first editor has to be passed on here.
    NStreamEdit again{stream, edit.valign, false};
    TNhfEditorForm& reopened = OnStream(again);
    EXPECT_TRUE(reopened.EditValignBottom->isChecked());
    EXPECT_TRUE(reopened.EditBold->isChecked());
    EXPECT_TRUE(reopened.EditUnderline->isChecked());
    EXPECT_FALSE(reopened.EditItalic->isChecked());
    EXPECT_EQ(reopened.EditSize->currentText(), QStringLiteral("20"));
    EXPECT_EQ(reopened.EditColor->currentIndex(), 1);
    EXPECT_EQ(reopened.charSpacing->currentText(), QStringLiteral("-2"));
    EXPECT_TRUE(reopened.EditAlignCenter->isChecked());
    EXPECT_EQ(reopened.lineSpacing->currentText(), QStringLiteral("150"));
    EXPECT_EQ(DocumentFacts::Of(*reopened.rve->document()).pictures, 1);
    // The copy keeps the old bytes even though closing writes to stream.
    const QByteArray before = stream;
    Close();
    EXPECT_EQ(DocumentFacts::Of(stream).text, DocumentFacts::Of(before).text);
    EXPECT_EQ(again.valign, 1) << "nothing pressed: the record keeps what it came with";
}

TEST_F(EditorFixture, anUnknownVerticalAlignmentLeavesTopPressedAndComesBackUnchanged)
{
    QByteArray stream;
    // No button stands for 5. Top is shown pressed in its place, but showing it must not write to
    // the record: only a click does, as the second half checks.
    NStreamEdit untouched{stream, 5, false};
    EXPECT_TRUE(OnStream(untouched).EditValignTop->isChecked());
    Close();
    EXPECT_EQ(untouched.valign, 5);

    NStreamEdit pressed{stream, 5, false};
    Click(OnStream(pressed).EditValignCenter);
    Close();
    EXPECT_EQ(pressed.valign, 2);
}

// A new document takes the first name not on disk and keeps it.
TEST_F(EditorFixture, aNewDocumentIsSavedUnderTheFirstFreeNameAndKeepsIt)
{
    // Names 1 and 3 are taken, which leaves a gap at 2. A search that went on from the highest
    // number would pick 4 instead.
    TextFile(QStringLiteral("ProjFile/hypertext1.hf"), "one");
    TextFile(QStringLiteral("ProjFile/hypertext3.hf"), "three");
    // Confirms that ProjFile is the folder the editor works in, and that Folder() ends in a
    // separator, which joining by + relies on.
    ASSERT_TRUE(QFile::exists(Folder() + QStringLiteral("hypertext3.hf")));
    // A record without a path is what makes this a new document.
    NFileEdit edit;
    TNhfEditorForm& editor = OnFile(edit);
    TypeInto(editor, QStringLiteral("first"));
    Click(editor.saveBtn);
    const QString expected = QDir(Folder()).filePath(QStringLiteral("hypertext2.hf"));
    EXPECT_EQ(edit.path, expected);
    TypeInto(editor, QStringLiteral(" second"));
    Click(editor.saveBtn);
    EXPECT_EQ(edit.path, expected) << "the second save keeps the name";
    Close();
    // Had a later save looked for a free name again, it would have found 2 taken and written
    // number 4.
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("hypertext4.hf")));

    QFile saved(expected);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(DocumentFacts::Of(saved.readAll()).text, QStringLiteral("first second"));
    QFile kept(Folder() + QStringLiteral("hypertext3.hf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("three")) << "an existing file is never taken";
}

// With nothing typed, closing still chooses a name and writes a file that reads back as an empty
// document. This differs from content that could not be read, which is left alone.
TEST_F(EditorFixture, closingAnEmptyNewDocumentStillSavesIt)
{
    NFileEdit edit;
    OnFile(edit);
    Close();
    EXPECT_EQ(edit.path, QDir(Folder()).filePath(QStringLiteral("hypertext1.hf")));
    EXPECT_EQ(DocumentFacts::Of([&] {
                  QFile file(edit.path);
                  file.open(QIODevice::ReadOnly);
                  return file.readAll();
              }()).text,
              QString());
}

TEST_F(EditorFixture, onAStreamSaveDoesNothingAndClosingRewritesTheStream)
{
    QByteArray stream = "old bytes that are not a document";
    NStreamEdit edit{stream, 0, false};
    TNhfEditorForm& editor = OnStream(edit);
    ASSERT_EQ(messages.boxes.size(), 1) << "a content that does not read is reported";
    // The typing is what allows the old bytes to be replaced on closing; without an edit they
    // would be kept.
    TypeInto(editor, QStringLiteral("new"));
    Click(editor.saveBtn);
    // The save button must leave the stream as it is: it is rewritten only on closing.
    EXPECT_EQ(stream, QByteArray("old bytes that are not a document"));
    Close();
    EXPECT_EQ(DocumentFacts::Of(stream).text, QStringLiteral("new"));
}

// Content that does not read is kept byte for byte unless the user edits.
TEST_F(EditorFixture, anUnreadableDocumentIsNotWrittenOverWhenLeftAlone)
{
    // The name ends in .hf but the content is RTF, so it does not read as a stored document.
    const QString path = TextFile(QStringLiteral("foreign.hf"), "{\\rtf1 written elsewhere}");
    NFileEdit edit{path, 0, false};
    OnFile(edit);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].text.contains(QStringLiteral("foreign.hf")));
    Close();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{\\rtf1 written elsewhere}"));

    // The same rule for a stream: two bytes that are no document must come back unchanged after an
    // untouched close.
    QByteArray stream = "\x01\x02";
    NStreamEdit region{stream, 0, false};
    OnStream(region);
    Close();
    EXPECT_EQ(stream, QByteArray("\x01\x02"));
}

TEST_F(EditorFixture, aPathThatNamesNoFileIsCreatedOnClosing)
{
    // The record names a path where no file exists yet. That counts as an empty document and not
    // as a read error, so no message may appear, and the text goes to this very path instead of a
    // generated name.
    const QString path = QDir(Folder()).filePath(QStringLiteral("later.hf"));
    NFileEdit edit{path, 0, false};
    TypeInto(OnFile(edit), QStringLiteral("x"));
    Close();
    EXPECT_TRUE(messages.boxes.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(DocumentFacts::Of(file.readAll()).text, QStringLiteral("x"));
}

// A save that fails says so, and a new document then has no name, so no
// entry is made for a file that is not there.
TEST_F(EditorFixture, aFailedSaveIsReportedAndANewDocumentGetsNoName)
{
    // Without its folder the new file cannot be created, which makes the save on closing fail.
    ASSERT_TRUE(QDir(Folder()).removeRecursively());
    NFileEdit edit;
    TypeInto(OnFile(edit), QStringLiteral("lost?"));
    Close();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].caption, Text("Save"));
    EXPECT_EQ(messages.boxes[0].kind, MessageService::Kind::Error);
    // The path must still be empty, because a caller would take a filled one for a saved file.
    EXPECT_TRUE(edit.path.isEmpty());
}

TEST_F(EditorFixture, openLoadsADocumentButSavesUnderTheRecordsOwnPath)
{
    QByteArray other;
    {
        // The editor itself produces the bytes for the file to open, so they are in the real
        // stored form. The inner scope ends this record before the editor under test is made.
        NStreamEdit source{other, 0, false};
        TypeInto(OnStream(source), QStringLiteral("from elsewhere"));
        Close();
    }
    const QString otherPath = TextFile(QStringLiteral("other.hf"), other);
    const QString own = QDir(Folder()).filePath(QStringLiteral("own.hf"));
    NFileEdit edit{own, 0, false};
    TNhfEditorForm& editor = OnFile(edit);

    // Nothing is in chosen yet, so this request comes back empty and the document stays empty. It
    // is still recorded, which is why two requests are expected below.
    Click(editor.openBtn); // cancelled
    EXPECT_TRUE(editor.rve->toPlainText().isEmpty());
    chosen = {otherPath};
    Click(editor.openBtn);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].first, Folder());
    EXPECT_EQ(asked[1].second, Text(".HFFile") + QStringLiteral(" (*.hf)"));
    EXPECT_EQ(editor.rve->toPlainText(), QStringLiteral("from elsewhere"));
    Close();
    // Opening replaces the content only; the record's own path stays the place where closing
    // writes.
    EXPECT_EQ(edit.path, own);
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(DocumentFacts::Of(file.readAll()).text, QStringLiteral("from elsewhere"));
}

// The insert menu asks with the command's filter and inserts by extension.
TEST_F(EditorFixture, theInsertMenuInsertsTheChosenFileByItsExtension)
{
    QByteArray stream;
    NStreamEdit edit{stream, 0, false};
    TNhfEditorForm& editor = OnStream(edit);
    const struct {
        QAction* entry;
        const char* key;
        const char* pattern;
        QString file;
    } cases[] = {
        {editor.insertText, "TextFile", "*.txt", TextFile(QStringLiteral("t.txt"), "txt ")},
        {editor.insertHF, ".HFFile", "*.hf", [&] {
             QByteArray hf;
             NStreamEdit inner{hf, 0, false};
             // This is a separate local editor because OnStream would replace form and so destroy
             // the editor under test. It is never shown; text is put into its document through a
             // cursor.
             TNhfEditorForm source(nullptr, *host.language, Folder(), inner);
             QTextCursor(source.rve->document()).insertText(QStringLiteral("hf "));
             // Rejecting the dialog is a way of closing it, so it fills hf, which is read on the
             // next line.
             source.reject();
             return TextFile(QStringLiteral("d.hf"), hf);
         }()},
        {editor.insertPicture, "Pictrue", "*.gif *.jpg *.jpeg *.png *.bmp", Picture(QStringLiteral("p.bmp"))},
        {editor.insertRTF, "RTFFile", "*.rtf", TextFile(QStringLiteral("r.rtf"), "{\\rtf1\\ansi {\\b rtf}}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        chosen = {c.file};
        Click(editor.insertBtn);
        ClickEntry(editor.insertMenu, c.entry);
        // Guards the calls to last(), which need a list that is not empty.
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last().first, Folder());
        EXPECT_EQ(asked.last().second, Text(c.key) + QStringLiteral(" (") + QLatin1String(c.pattern) + ")");
    }
    // The caret ends up behind each inserted file, so the four contents follow one another in the
    // order of the cases, with the picture as one replacement character.
    EXPECT_EQ(editor.rve->toPlainText(),
              QStringLiteral("txt hf ") + QChar(QChar::ObjectReplacementCharacter) + QStringLiteral("rtf"));
    // A cursor reports the format of the character before it, so at the end of the document it
    // gives the format of the last letter of "rtf".
    QTextCursor last(editor.rve->document());
    last.movePosition(QTextCursor::End);
    EXPECT_EQ(last.charFormat().fontWeight(), QFont::Bold) << "the RTF file's formats come with it";

    // A damaged RTF file is reported and inserts nothing.
    EXPECT_FALSE(editor.InsertFile(TextFile(QStringLiteral("bad.rtf"), "{\\rtf1 {{{")));
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].text.contains(QStringLiteral("bad.rtf")));
    Close();
}

// A picture the stored form cannot hold would make the whole document
// unreadable the next time it is opened: it is refused with the reason and
// the document stays as it was. Pictures that came in with an earlier
// document still count as the document's own when the next file is tried.
TEST_F(EditorFixture, aFileThatWouldMakeTheDocumentUnstorableIsRefused)
{
    QImage inner(3, 3, QImage::Format_RGB32);
    inner.fill(Qt::blue);
    QTextDocument withPicture;
    QTextCursor(&withPicture).insertImage(inner);
    const QString document = TextFile(QStringLiteral("with-picture.hf"), RichTextFormat::write(withPicture));
    // One pixel over the longest allowed side and only one pixel high, so it is the side limit
    // that is broken and not the total size.
    QImage wide(RichTextFormat::MaxPictureSide + 1, 1, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QString tooWide = QDir(host.home.path()).filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(tooWide));

    QByteArray stream;
    NStreamEdit edit{stream, 0, false};
    TNhfEditorForm& editor = OnStream(edit);
    TypeInto(editor, QStringLiteral("A"));
    ASSERT_TRUE(editor.InsertFile(document));
    // Taken after the document with its picture went in, so the comparison below also shows that
    // this earlier picture survived the refusal.
    const DocumentFacts before = DocumentFacts::Of(*editor.rve->document());

    EXPECT_FALSE(editor.InsertFile(tooWide));
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].text.contains(QStringLiteral("wide.png")));
    EXPECT_TRUE(messages.boxes[0].text.contains(QStringLiteral("too large")));
    EXPECT_EQ(DocumentFacts::Of(*editor.rve->document()), before);

    // A small picture must still be accepted: neither the refused one nor the one that came with
    // the document may block later insertions.
    EXPECT_TRUE(editor.InsertFile(Picture(QStringLiteral("small.png"))));
    EXPECT_EQ(messages.boxes.size(), 1);
    Close();
    // One picture came with the inserted document and one is small.png; the refused one is not
    // counted.
    EXPECT_EQ(DocumentFacts::Of(stream).pictures, 2);
}

// Dropped files go in one after the other; a file of another kind is left out.
TEST_F(EditorFixture, droppedFilesAreInsertedInOrderAndOthersIgnored)
{
    QByteArray stream;
    NStreamEdit edit{stream, 0, false};
    TNhfEditorForm& editor = OnStream(edit);
    // The events only point to this data, so it has to live until both have been delivered.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(TextFile(QStringLiteral("a.txt"), "A")),
                   QUrl::fromLocalFile(Picture(QStringLiteral("b.jpeg"))),
                   QUrl::fromLocalFile(TextFile(QStringLiteral("c.exe"), "MZ")),
                   QUrl::fromLocalFile(TextFile(QStringLiteral("d.TXT"), "D"))});
    // A text edit receives its drags and drops through its viewport, so the events go there and
    // not to the edit itself.
    QWidget* target = editor.rve->viewport();
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // The text of a.txt, the picture and the text of d.TXT, in that order: the upper-case
    // extension is recognised and c.exe leaves no trace.
    EXPECT_EQ(editor.rve->toPlainText(), QStringLiteral("A") + QChar(QChar::ObjectReplacementCharacter) + "D");
    Close();
    EXPECT_EQ(DocumentFacts::Of(stream).pictures, 1);
}

TEST_F(EditorFixture, thePopUpMenuUndoesCopiesPastesAndCuts)
{
    QByteArray stream;
    NStreamEdit edit{stream, 0, false};
    TNhfEditorForm& editor = OnStream(edit);
    TypeInto(editor, QStringLiteral("word"));
    SelectAll(editor);
    editor.N4->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("word"));
    editor.N6->trigger();
    // The document is empty, but the clipboard still holds "word" for the pastes that follow.
    EXPECT_TRUE(editor.rve->toPlainText().isEmpty());
    editor.N5->trigger();
    editor.N5->trigger();
    EXPECT_EQ(editor.rve->toPlainText(), QStringLiteral("wordword"));
    // Each paste is an undo step of its own, so one undo turns "wordword" back into "word" and not
    // into an empty text.
    editor.N1->trigger();
    EXPECT_EQ(editor.rve->toPlainText(), QStringLiteral("word"));
    Close();
}

// The table button drops its menu down at once; the menu's first entry opens
// the new-table dialog, whose OK puts the table at the caret, and closing the
// editor keeps it.
TEST_F(EditorFixture, theTableMenusNewTableEntryInsertsATableAtTheCaret)
{
    QByteArray stream;
    NStreamEdit edit{stream, 0, false};
    TNhfEditorForm& editor = OnStream(edit);
    TypeInto(editor, QStringLiteral("ab"));
    // Puts the caret between the two letters, so that the table must split them: "a" stays ahead
    // of it and "b" follows it.
    QTest::keyClick(editor.rve, Qt::Key_Left);
    ASSERT_TRUE(editor.tableBtn->isEnabled());
    ASSERT_EQ(editor.tableBtn->menu(), editor.tableMenu);

    // The menu and the dialog each run a loop of their own, in which the
    // editor (shown modal here) would take a dialog's answer: they are
    // answered from within their loops.
    bool asked = false;
    // Set before the click on the button, because that click does not return while the menu is
    // open. The timer fires inside the menu's loop.
    QTimer::singleShot(0, editor.tableMenu, [menu = editor.tableMenu, &asked] {
        if (QTest::qWaitForWindowExposed(menu)) {
            // Set before the entry is clicked for the same reason: the click runs the dialog's
            // loop, and this inner timer answers the dialog from within it.
            QTimer::singleShot(0, menu, [&asked] { asked = AnswerTableDialog(true); });
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->tmNew).center());
        }
        // Ends the menu's loop even when the menu was never exposed or the entry did not close it,
        // so the test fails instead of hanging.
        menu->close();
    });
    QTest::mouseClick(editor.tableBtn, Qt::LeftButton);
    // True only if the table dialog was the active modal widget when the inner timer fired.
    ASSERT_TRUE(asked);

    const QTextTable* table = editor.rve->textCursor().currentTable();
    ASSERT_NE(table, nullptr) << "the caret goes into the new table";
    // The dialog was confirmed with nothing changed, so two rows and two columns are the values it
    // starts with.
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    const QString text = editor.rve->toPlainText();
    EXPECT_TRUE(text.startsWith(QLatin1Char('a')) && text.endsWith(QLatin1Char('b'))) << text.toStdString();
    Close();
    EXPECT_EQ(DocumentFacts::Of(stream).tables, 1);
}

// Single-line mode: no new tables, Return is refused and whatever arrives is
// made one line; pictures stay, tables go.
TEST_F(EditorFixture, singleLineModeKeepsTheDocumentOnOneLine)
{
    QByteArray stream;
    NStreamEdit edit{stream, 0, true};
    TNhfEditorForm& editor = OnStream(edit);
    EXPECT_FALSE(editor.tableBtn->isEnabled());
    bool asked = false;
    // A precaution against hanging: if a table dialog did open, this would cancel it from within
    // its loop and set asked, and the check below would fail. With no dialog there is no loop, so
    // the timer has not fired by then.
    QTimer::singleShot(0, &editor, [&asked] { asked = AnswerTableDialog(false); });
    editor.tmNewClick();
    EXPECT_FALSE(asked) << "no table dialog: a table could not stay";
    TypeInto(editor, QStringLiteral("one"));
    QTest::keyClick(editor.rve, Qt::Key_Return);
    TypeInto(editor, QStringLiteral("two"));
    // The refused Return leaves no break between the two words.
    EXPECT_EQ(editor.rve->toPlainText(), QStringLiteral("onetwo"));

    QTextDocument pasted;
    // Builds a paste with everything that single-line mode must remove: a second paragraph and a
    // table of one row and two columns.
    QTextCursor build(&pasted);
    build.insertText(QStringLiteral("A"));
    build.insertBlock();
    build.insertText(QStringLiteral("B"));
    build.insertTable(1, 2);
    // Allocated with new because the clipboard takes ownership of the data.
    auto* clip = new QMimeData;
    clip->setHtml(pasted.toHtml());
    QApplication::clipboard()->setMimeData(clip);
    editor.N5->trigger();
    ASSERT_TRUE(editor.InsertFile(Picture(QStringLiteral("p.png"))));
    TypeInto(editor, QStringLiteral("C"));

    const QTextDocument& document = *editor.rve->document();
    EXPECT_EQ(document.blockCount(), 1);
    EXPECT_TRUE(document.rootFrame()->childFrames().isEmpty()) << "the pasted table is gone";
    // The two pasted paragraphs are joined with nothing between them, giving "onetwoAB", then come
    // the picture and the letter typed last.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("onetwoAB") + QChar(QChar::ObjectReplacementCharacter) + "C");
    Close();
    EXPECT_EQ(DocumentFacts::Of(stream).pictures, 1);
}

// Opening asks no question and deletes nothing: the reduction follows edits.
TEST_F(EditorFixture, aDocumentOpenedInSingleLineModeIsReducedAtTheFirstEdit)
{
    QByteArray stream;
    {
        // The document gets its two lines in an editor with single-line mode off, since they could
        // not be typed with it on.
        NStreamEdit lines{stream, 0, false};
        TNhfEditorForm& editor = OnStream(lines);
        TypeInto(editor, QStringLiteral("up"));
        QTest::keyClick(editor.rve, Qt::Key_Return);
        TypeInto(editor, QStringLiteral("down"));
        Close();
    }
    NStreamEdit edit{stream, 0, true};
    TNhfEditorForm& editor = OnStream(edit);
    // Both lines are still there after loading, although the record asks for single-line mode.
    EXPECT_EQ(editor.rve->document()->blockCount(), 2);
    // The caret starts on the first line, so End takes it behind "up" and the typed mark lands
    // there, not behind "down".
    QTest::keyClick(editor.rve, Qt::Key_End);
    TypeInto(editor, QStringLiteral("!"));
    Close();
    // That one edit joined the lines, and closing stored the joined form.
    EXPECT_EQ(DocumentFacts::Of(stream).text, QStringLiteral("up!down"));
}

// A PNG whose header claims `width` x `height` pixels of 16-bit RGBA: the
// header and one compressed row are enough for a reader to ask for the
// whole picture's memory.
QByteArray PngHeaderOnly(quint32 width, quint32 height)
{
    // The CRC-32 that PNG puts at the end of each chunk, worked out bit by bit. When the low bit
    // of c is set, 0u - 1u gives a mask of all ones and the polynomial is applied; otherwise the
    // mask is zero and only the shift remains.
    const auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xFFFFFFFFu;
        for (char byte : bytes) {
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    const auto be32 = [](quint32 v) {
        // PNG stores numbers with the highest byte first: 8000, which is 0x1F40, becomes 00 00 1F
        // 40.
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    const auto chunk = [&](const char* type, const QByteArray& data) {
        // The checksum covers the type and the data, while the length written in front counts the
        // data alone.
        const QByteArray body = QByteArray(type) + data;
        return be32(quint32(data.size())) + body + be32(crc(body));
    };
    // The explicit length of 5 is needed because the zero bytes would otherwise end the string
    // early.
    const QByteArray header = be32(width) + be32(height) + QByteArray("\x10\x06\x00\x00\x00", 5);
    // A row is one filter byte and then 8 bytes a pixel, four channels of two bytes each: 64001
    // bytes for a width of 8000.
    const QByteArray row(1 + qsizetype(width) * 8, '\0');
    // qCompress puts a four-byte length of its own ahead of the zlib data, which a PNG reader does
    // not expect, so mid(4) cuts it off.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", qCompress(row, 9).mid(4))
        + chunk("IEND", {});
}

// A picture that is not inserted is never dropped without a word: the user
// is told which file and why, and the document stays as it was.
TEST_F(EditorFixture, aPictureThatIsNotInsertedIsReportedWithItsFileAndWhy)
{
    // Each side is below the 8192 limit, but 8000 x 8000 makes 64 million pixels, so it is the
    // limit on the total that refuses this picture.
    const QByteArray huge = PngHeaderOnly(8000, 8000);
    // The row of zeros compresses to very little, so the size of the file gives no hint of the
    // memory the picture would need.
    ASSERT_LT(huge.size(), 1000);
    const struct {
        const char* name;
        QByteArray bytes;
        LanguageMessage why;
    } cases[] = {
        {"empty.png", QByteArray(), LanguageMessage("PictureEmpty")},
        {"huge.png", huge, LanguageMessage("PictureTooLarge", 8000, 8000, 8192, 16)},
        {"words.jpg", QByteArray("these are words, not a picture"), LanguageMessage("PictureNotReadable")},
    };
    QByteArray stream;
    NStreamEdit edit{stream, 0, false};
    TNhfEditorForm& editor = OnStream(edit);
    TypeInto(editor, QStringLiteral("A"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the count of one below belongs to this file alone.
        messages.boxes.clear();
        const QString path = TextFile(QString::fromLatin1(c.name), c.bytes);
        EXPECT_FALSE(editor.InsertFile(path));
        ASSERT_EQ(messages.boxes.size(), 1);
        // The expected text is built from the same message with the path attached, so the reason
        // and the file name are compared together.
        EXPECT_EQ(messages.boxes[0].text, host.language->Message(c.why.about(path)));
        EXPECT_EQ(editor.rve->toPlainText(), QStringLiteral("A"));
        if (c.why.key() == QLatin1String("PictureTooLarge")) {
            // Checked as literal wording too, so the limits must really appear in the text and not
            // just agree between two lookups.
            EXPECT_TRUE(messages.boxes[0].text.contains(QStringLiteral("8192 pixels a side")));
            EXPECT_TRUE(messages.boxes[0].text.contains(QStringLiteral("16 million pixels")));
        }
    }
    Close();
}

// What the readers refuse reaches the user in the interface language, the
// text taken from the language file, after the name of the file.
TEST_F(EditorFixture, readerRefusalsAreShownInTheInterfaceLanguageWithTheFile)
{
    // The argument is the value the message must carry. In brace.rtf the group "{\rtf1 Hello}" is
    // 13 characters long, so the extra brace stands at offset 13 counted from zero.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* key;
        QStringList arguments;
    } cases[] = {
        {"plain.rtf", "Hello, world", "RtfNotRtf", {}},
        {"cut.rtf", "{\\rtf1 {\\b Hello}", "RtfCutShort", {}},
        {"brace.rtf", "{\\rtf1 Hello}}", "RtfAfterEnd", {QStringLiteral("13")}},
        {"other.hf", "not a document of this program", "DocNotDocument", {}},
        {"damaged.hf", RichTextFormat::magic() + "\xff\xff", "DocDamaged", {}},
        {"empty.png", QByteArray(), "PictureEmpty", {}},
    };
    for (NLanguage::NLangType language : {NLanguage::English, NLanguage::SimplifiedChinese}) {
        // Switched before the editor is made, so that the editor and the expected texts use the
        // same language.
        host.SwitchLanguage(language);
        QByteArray stream;
        NStreamEdit edit{stream, 0, false};
        TNhfEditorForm& editor = OnStream(edit);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + NLanguage::FileName(language).toStdString());
            messages.boxes.clear();
            const QString path = TextFile(QString::fromLatin1(c.name), c.bytes);
            EXPECT_FALSE(editor.InsertFile(path));
            ASSERT_EQ(messages.boxes.size(), 1);
            QString text = Text(c.key);
            // An empty text would reduce the comparison below to the file name and say nothing
            // about the reason.
            ASSERT_FALSE(text.isEmpty());
            // Each call to arg fills the lowest-numbered placeholder still open, so the arguments
            // must be listed in placeholder order.
            for (const QString& argument : c.arguments)
                text = text.arg(argument);
            EXPECT_EQ(messages.boxes[0].text, QDir::toNativeSeparators(path) + QStringLiteral(": ") + text);
        }
        Close();
    }
    host.SwitchLanguage(NLanguage::English);
}

} // namespace
