/*
 * Drives the new-table dialog and the table menu with simulated clicks and keys, then reads the
 * outcome from the document of one text edit. Each test starts with the caret between two letters
 * of plain text, so a new table is found by asking the caret which table it stands in. A message
 * recorder supplies the answers to prompts and keeps the boxes shown, which lets the tests check
 * their wording and their number. Menu commands are given in two ways: by triggering an item, or
 * by passing a tag to the menu's command method.
 */
#include "NLanguage.h"
#include "RichTextTable.h"
#include "TNTableForm.h"
#include "TableMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include "AppFixture.h"

#include <memory>

namespace {

class TableUi : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so no test compares
    // captions with a language that did not load.
    void SetUp() override
    {
        ASSERT_TRUE(language.LoadFile(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR "/English.dll")));
        editor.setPlainText(QStringLiteral("ab"));
        // textCursor() returns a copy, so the moved caret takes effect only once it is set back.
        // Position 1 lies between "a" and "b".
        QTextCursor caret = editor.textCursor();
        caret.setPosition(1);
        editor.setTextCursor(caret);
    }

    // Types `text` over the whole content of `edit`.
    static void retype(QLineEdit* edit, const QString& text)
    {
        // The old text goes with Delete and not by being typed over, because an empty `text` sends
        // no keys and must still leave the field empty.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // gtest builds a new fixture for each test, so the list of boxes starts empty every time.
    RecordingMessages messages;
    NLanguage language{NLanguage::English};
    // The forms and menus get this editor's address. They are locals of the test bodies, so the
    // fixture member outlives them.
    QTextEdit editor;
};

} // namespace

TEST_F(TableUi, theDialogShowsItsDefaultsAndOkInsertsThemAtTheCaret)
{
    // The dialog is opened with show() and not exec(), so the test keeps control and can read the
    // fields, click and then ask for result().
    TNTableForm form(nullptr, language, &editor);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("New table"));
    EXPECT_EQ(form.tableRow->text(), QStringLiteral("2"));
    EXPECT_EQ(form.tableColumn->text(), QStringLiteral("2"));
    EXPECT_EQ(form.tableBorder->text(), QStringLiteral("1"));
    EXPECT_EQ(form.tableColor->count(), 3);
    EXPECT_EQ(form.tableColor->currentText(), QStringLiteral("Red"));
    EXPECT_TRUE(form.tableUseFixedWidth->isChecked());
    EXPECT_EQ(form.tableUseFixedWidth->text(), QStringLiteral("Fixed cell width"));
    EXPECT_TRUE(form.tableCellWidth->isEnabled());
    EXPECT_EQ(form.tableCellWidth->text(), QStringLiteral("100"));
    EXPECT_EQ(form.btnOk->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.btnCancel->text(), QStringLiteral("Cancel"));

    QTest::mouseClick(form.btnOk, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    // The caret is in the new table.
    const QTextTable* table = editor.textCursor().currentTable();
    ASSERT_NE(table, nullptr);
    // A table is a child frame of the root frame. A count of 1 proves that the single click
    // inserted a single table.
    EXPECT_EQ(editor.document()->rootFrame()->childFrames().size(), 1);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(RichTextTable::borderWidth(*table), 1);
    // The colour that belongs to the preselected entry, "Red".
    EXPECT_EQ(RichTextTable::borderColor(*table), WinColor(255));
    // The cell spacing is the border width negated: width 1 gives -1.
    EXPECT_EQ(table->format().cellSpacing(), -1);
    // There is one constraint per column, so two columns of the default width give two entries of
    // 100.
    EXPECT_EQ(table->format().columnWidthConstraints(),
              QList<QTextLength>(2, QTextLength(QTextLength::FixedLength, 100)));
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(TableUi, theValuesTypedAndPickedInTheDialogReachTheTable)
{
    const struct
    {
        const char *rows, *columns, *border;
        // Counted from "Red", the entry shown when the dialog opens. With three entries in the
        // list, two presses reach the last one.
        int colourPresses; // Down presses in the colour list
        bool untick;
        const char* width;
        WinColor colour;
        // Empty when the box is unticked: the 55 typed in the first case must then leave no trace
        // in the table.
        QList<QTextLength> widths;
    } cases[] = {
        {"3", "4", "0", 1, true, "55", WinColor(32768), {}},
        {"1", "3", "2", 2, false, "55", WinColor(39423), QList<QTextLength>(3, QTextLength(QTextLength::FixedLength, 55))},
    };
    for (const auto& c : cases) {
        // Removes the previous case's table, so that the one found at the caret below can only be
        // the new one.
        editor.clear();
        // A new dialog for each case starts again from "Red" and a ticked box, which the number of
        // presses and the single click on the box rely on.
        TNTableForm form(nullptr, language, &editor);
        form.show();
        retype(form.tableRow, QLatin1String(c.rows));
        retype(form.tableColumn, QLatin1String(c.columns));
        retype(form.tableBorder, QLatin1String(c.border));
        form.tableColor->setFocus();
        for (int i = 0; i < c.colourPresses; ++i)
            QTest::keyClick(form.tableColor, Qt::Key_Down);
        // The width is typed before the box is unticked, because unticking disables this field and
        // a disabled field takes no typing.
        retype(form.tableCellWidth, QLatin1String(c.width));
        if (c.untick) {
            QTest::mouseClick(form.tableUseFixedWidth, Qt::LeftButton);
            EXPECT_FALSE(form.tableCellWidth->isEnabled());
        }
        QTest::mouseClick(form.btnOk, Qt::LeftButton);

        const QTextTable* table = editor.textCursor().currentTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rows(), QByteArray(c.rows).toInt());
        EXPECT_EQ(table->columns(), QByteArray(c.columns).toInt());
        EXPECT_EQ(RichTextTable::borderWidth(*table), QByteArray(c.border).toInt());
        // Covers the edge as well: border 0 must give spacing 0, and border 2 gives -2.
        EXPECT_EQ(table->format().cellSpacing(), -QByteArray(c.border).toInt());
        EXPECT_EQ(RichTextTable::borderColor(*table), c.colour);
        EXPECT_EQ(table->format().columnWidthConstraints(), c.widths);
    }
}

TEST_F(TableUi, cancelAndATableOfNoCellsInsertNothing)
{
    // The snapshot is compared only at the end, so it covers both the cancelled dialog and the
    // refused one.
    const QString before = editor.toHtml();
    {
        TNTableForm form(nullptr, language, &editor);
        form.show();
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.isVisible());
    }
    TNTableForm form(nullptr, language, &editor);
    form.show();
    // Deletes the default "2" and types nothing, so the row count is empty when OK is clicked.
    retype(form.tableRow, QString());
    QTest::mouseClick(form.btnOk, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible()); // the user can correct the count
    // Fatal on purpose: the next line indexes the list and needs an entry there.
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].text, language.GetParam(QStringLiteral("TableTooLarge")));
    EXPECT_EQ(editor.toHtml(), before);
}

TEST_F(TableUi, theMenuItemsCarryTheirCommandsTags)
{
    TableMenu menu(&editor, language, nullptr);
    const struct
    {
        QAction* item;
        int tag;
        const char* caption;
    } cases[] = {
        {menu.tmInsertTop, 1, "Above"},        {menu.tmInsertBottom, 2, "Below"},
        {menu.tmInsertLeft, 3, "Left"},        {menu.tmInsertRight, 4, "Right"},
        {menu.tmDeleteRow, 5, "Row"},          {menu.tmDeleteColumn, 6, "Column"},
        {menu.tmCombine, 7, "Merge cells"},    {menu.tmRevertRow, 8, "Row"},
        {menu.tmRevertColumn, 9, "Column"},    {menu.tmReverAll, 10, "All"},
        {menu.tmSplitVertical, 11, "Split into rows"}, {menu.tmSplitHorizontal, 12, "Split into columns"},
        {menu.tmValignTop, 13, "Top"},         {menu.tmValignBottom, 14, "Bottom"},
        {menu.tmValignMiddle, 15, "Middle"},   {menu.tmRed, 16, "Red"},
        {menu.tmGreen, 17, "Green"},           {menu.tmYellow, 18, "Yellow"},
        {menu.tmBorderWidth, 19, "Border width"},
    };
    // The object name goes into the failure text because captions repeat: "Row" and "Column" each
    // belong to a delete item and a revert item.
    for (const auto& c : cases) {
        EXPECT_EQ(c.item->data().toInt(), c.tag) << c.item->objectName().toStdString();
        EXPECT_EQ(c.item->text(), QLatin1String(c.caption)) << c.item->objectName().toStdString();
    }
    // These two are checked for wording only. The border colour is a submenu, so its title is read
    // in place of an item's text.
    EXPECT_EQ(menu.tmNew->text(), QStringLiteral("New table"));
    EXPECT_EQ(menu.tmBorderColor->title(), QStringLiteral("Border color"));
}

TEST_F(TableUi, thePromptsOfTheMenuCommandsAndTheirAnswers)
{
    TableMenu menu(&editor, language, nullptr);
    QTextCursor caret = editor.textCursor();
    // A default NewTable gives 2 rows, 2 columns and border 1, the state every case below starts
    // from and returns to.
    RichTextTable::insert(caret, RichTextTable::NewTable{});
    // The menu works on the editor's own caret, so the cursor that is now inside the table has to
    // be handed back to it.
    editor.setTextCursor(caret);
    QTextTable* table = caret.currentTable();
    ASSERT_NE(table, nullptr);
    // Forgets the insertion itself. Otherwise the undo in the cases that change nothing would take
    // the table away, and `table` would point to a deleted object.
    editor.document()->clearUndoRedoStacks();

    const struct
    {
        QAction* item;
        // The answer given to the prompt; std::nullopt stands for Cancel.
        std::optional<QString> input;
        const char* caption;
        const char* prompt;
        // The table expected after the command. Splitting a cell into 3 rows adds two to the 2
        // there were, giving 4; splitting into " 2 " columns adds one, giving 3, so blanks around
        // a number do no harm. "x" splits nothing, while a border of "-3" or "wide" becomes 0.
        int rows, columns, width;
    } cases[] = {
        {menu.tmSplitVertical, QStringLiteral("3"), "Split into rows", "Number of rows:", 4, 2, 1},
        {menu.tmSplitVertical, std::nullopt, "Split into rows", "Number of rows:", 2, 2, 1},
        {menu.tmSplitHorizontal, QStringLiteral("x"), "Split into columns", "Number of columns:", 2, 2, 1},
        {menu.tmSplitHorizontal, QStringLiteral(" 2 "), "Split into columns", "Number of columns:", 2, 3, 1},
        {menu.tmBorderWidth, QStringLiteral("4"), "Border", "Border width of the table (pixels):", 2, 2, 4},
        {menu.tmBorderWidth, QStringLiteral("-3"), "Border", "Border width of the table (pixels):", 2, 2, 0},
        {menu.tmBorderWidth, QStringLiteral("wide"), "Border", "Border width of the table (pixels):", 2, 2, 0},
        {menu.tmBorderWidth, std::nullopt, "Border", "Border width of the table (pixels):", 2, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item->objectName().toStdString() + " " + c.input.value_or(QStringLiteral("<Cancel>")).toStdString());
        messages.boxes.clear();
        messages.offered.clear();
        messages.inputs = {c.input};
        c.item->trigger();
        // The prompt itself is recorded as a box, so exactly one means that no error message
        // followed it.
        ASSERT_EQ(messages.boxes.size(), 1);
        EXPECT_EQ(messages.boxes[0].caption, QLatin1String(c.caption));
        EXPECT_EQ(messages.boxes[0].text, QLatin1String(c.prompt));
        // Each prompt offers "2" at first, the border prompt too, although the table's border is
        // 1.
        EXPECT_EQ(messages.offered, QStringList{QStringLiteral("2")});
        EXPECT_EQ(table->rows(), c.rows);
        EXPECT_EQ(table->columns(), c.columns);
        EXPECT_EQ(RichTextTable::borderWidth(*table), c.width);
        EXPECT_EQ(table->format().cellSpacing(), -c.width);
        // Cancel and a count of 0 leave nothing to undo; one undo reverts the rest.
        const bool changed = c.rows != 2 || c.columns != 2 || c.width != 1;
        EXPECT_EQ(editor.document()->isUndoAvailable(), changed);
        editor.undo();
        EXPECT_FALSE(editor.document()->isUndoAvailable());
        EXPECT_EQ(table->rows(), 2);
        EXPECT_EQ(table->columns(), 2);
        EXPECT_EQ(RichTextTable::borderWidth(*table), 1);
        // The undo leaves a redo step behind, so both stacks are emptied before the next case.
        editor.document()->clearUndoRedoStacks();
    }

    // A width beyond what a table can have is refused with a message.
    messages.boxes.clear();
    messages.inputs = {QStringLiteral("100")};
    menu.tmBorderWidth->trigger();
    // Box 0 is the prompt and box 1 the refusal.
    ASSERT_EQ(messages.boxes.size(), 2);
    EXPECT_EQ(messages.boxes[1].text, language.GetParam(QStringLiteral("TableTooLarge")));
    EXPECT_EQ(RichTextTable::borderWidth(*table), 1);
    EXPECT_FALSE(editor.document()->isUndoAvailable());
}

TEST_F(TableUi, aReadOnlyEditorOrACaretInNoTableGetsNoCommandAndNoPrompt)
{
    TableMenu menu(&editor, language, nullptr);
    const QString plain = editor.toHtml();
    // 1 to 19 are the tags the menu's items carry. The caret is in plain text here, so none of
    // them has a table to work on.
    for (int tag = 1; tag <= 19; ++tag)
        menu.CellOperation(tag);
    EXPECT_EQ(editor.toHtml(), plain);

    QTextCursor caret = editor.textCursor();
    RichTextTable::insert(caret, RichTextTable::NewTable{});
    editor.setTextCursor(caret);
    // Set after the insertion, so the caret stands in a table and only the read-only state can
    // hold the commands back.
    editor.setReadOnly(true);
    const QString withTable = editor.toHtml();
    for (int tag = 1; tag <= 19; ++tag)
        menu.CellOperation(tag);
    EXPECT_EQ(editor.toHtml(), withTable);
    // The recorder is not cleared in this test, so this covers both loops.
    EXPECT_TRUE(messages.boxes.isEmpty());

    // Tags outside the menu's do nothing either.
    editor.setReadOnly(false);
    // 0 and 20 are the neighbours of the valid range. The editor is writable again with its caret
    // in a table, so the tag alone must stop the command.
    for (int tag : {0, 20, -1})
        menu.CellOperation(tag);
    EXPECT_EQ(editor.toHtml(), withTable);
}
