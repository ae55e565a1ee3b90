/*
 * Builds the table menu once and turns a click on one of its cell items into a command on the
 * table at the caret. Each cell item stores its command number as action data, and all of them
 * share one slot, which finds the clicked action through sender() and passes the number to
 * CellOperation(). That method checks the editor and the caret, asks for a number where the
 * command needs one, and leaves the change itself to RichTextTable::apply(). The new-table item
 * carries no number and opens its own dialog instead.
 */
#include "TableMenu.h"

#include "MessageService.h"
#include "NLanguage.h"
#include "RichTextTable.h"
#include "TNTableForm.h"

#include <QTextCursor>
#include <QTextEdit>

#include <optional>

using RichTextTable::Command;

namespace {

// The prompt of each command that asks for a number: caption and prompt keys.
struct Prompt
{
    Command command;
    const char* caption;
    const char* prompt;
};
// A command missing from this table runs without asking and is applied with the number 0.
constexpr Prompt kPrompts[] = {
    {Command::SplitIntoRows, "SplitVertical", "PleaseEnterTheNumberOfRows"},
    {Command::SplitIntoColumns, "SplitHorizontal", "PleaseEnterTheNumberOfCloumns"},
    {Command::BorderWidth, "BorderSetting", "PleaseEnterTheBorderWidthOfTheTable"},
};

} // namespace

TableMenu::TableMenu(QTextEdit* editor, const NLanguage& language, QWidget* parent)
    : QMenu(parent), m_editor(editor), m_language(language)
{
    setObjectName(QStringLiteral("tableMenu"));
    // Without a tag, item() stores no data and makes no connection, so this entry needs its own
    // connect below.
    tmNew = item(this, "tmNew", "NewTable");
    connect(tmNew, &QAction::triggered, this, &TableMenu::tmNewClick);
    addSeparator();
    // A submenu has to exist before its items are made, because item() adds to the menu it is
    // given; the order of these calls is also the order on screen.
    tmInsertRow = submenu("tmInsertRow", "InsertRow");
    tmInsertTop = item(tmInsertRow, "tmInsertTop", "OnTop", int(Command::InsertRowAbove));
    tmInsertBottom = item(tmInsertRow, "tmInsertBottom", "OnBottom", int(Command::InsertRowBelow));
    tmInsertColumn = submenu("tmInsertColumn", "InsertColumn");
    tmInsertLeft = item(tmInsertColumn, "tmInsertLeft", "OnLeft", int(Command::InsertColumnLeft));
    tmInsertRight = item(tmInsertColumn, "tmInsertRight", "OnRight", int(Command::InsertColumnRight));
    tmDelete = submenu("tmDelete", "delete");
    tmDeleteRow = item(tmDelete, "tmDeleteRow", "Row", int(Command::DeleteRows));
    tmDeleteColumn = item(tmDelete, "tmDeleteColumn", "Column", int(Command::DeleteColumns));
    tmCombine = item(this, "tmCombine", "MergeCells", int(Command::Merge));
    tmRevert = submenu("tmRevert", "Unmerge");
    tmRevertRow = item(tmRevert, "tmRevertRow", "Row", int(Command::UnmergeRows));
    tmRevertColumn = item(tmRevert, "tmRevertColumn", "Column", int(Command::UnmergeColumns));
    tmReverAll = item(tmRevert, "tmReverAll", "All", int(Command::UnmergeAll));
    tmSplit = submenu("tmSplit", "SplitCell");
    tmSplitVertical = item(tmSplit, "tmSplitVertical", "SplitVertical", int(Command::SplitIntoRows));
    tmSplitHorizontal = item(tmSplit, "tmSplitHorizontal", "SplitHorizontal", int(Command::SplitIntoColumns));
    tmValign = submenu("tmValign", "Valign");
    tmValignTop = item(tmValign, "tmValignTop", "ValignTop", int(Command::AlignTop));
    tmValignBottom = item(tmValign, "tmValignBottom", "ValignBottom", int(Command::AlignBottom));
    tmValignMiddle = item(tmValign, "tmValignMiddle", "ValignMiddle", int(Command::AlignMiddle));
    tmBorder = submenu("tmBorder", "BorderSetting");
    // The explicit parent nests the colours inside the border menu; without it the submenu would
    // land at the top level.
    tmBorderColor = submenu("tmBorderColor", "BorderColor", tmBorder);
    tmRed = item(tmBorderColor, "tmRed", "Red", int(Command::BorderRed));
    tmGreen = item(tmBorderColor, "tmGreen", "Green", int(Command::BorderGreen));
    tmYellow = item(tmBorderColor, "tmYellow", "Yellow", int(Command::BorderYellow));
    tmBorderWidth = item(tmBorder, "tmBorderWidth", "BorderWidth", int(Command::BorderWidth));
}

QMenu* TableMenu::submenu(const char* name, const char* key, QMenu* parent)
{
    // addMenu() makes the new menu a child of the one it is added to, so nothing here has to
    // delete it.
    QMenu* menu = (parent ? parent : this)->addMenu(m_language.GetParam(QLatin1String(key)));
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QAction* TableMenu::item(QMenu* menu, const char* name, const char* key, int tag)
{
    QAction* action = menu->addAction(m_language.GetParam(QLatin1String(key)));
    action->setObjectName(QLatin1String(name));
    // Command numbers start at 1, which leaves 0 free to mean an entry that is not a cell command.
    if (tag > 0) {
        action->setData(tag);
        connect(action, &QAction::triggered, this, &TableMenu::mitCellOperation);
    }
    return action;
}

void TableMenu::tmNewClick()
{
    TNTableForm form(parentWidget(), m_language, m_editor);
    form.exec();
}

void TableMenu::mitCellOperation()
{
    // sender() is null when the slot is called directly rather than by a signal, and then nothing
    // happens. Code that already has a number calls CellOperation() instead.
    if (const auto* action = qobject_cast<const QAction*>(sender()))
        CellOperation(action->data().toInt());
}

void TableMenu::CellOperation(int tag)
{
    // The range check comes before the cast to Command below, so an action without data, which
    // reads as 0, is turned away here. The editor is held by a QPointer, which becomes null once
    // the editor is destroyed.
    if (tag < RichTextTable::FirstCommand || tag > RichTextTable::LastCommand || !m_editor || m_editor->isReadOnly())
        return;
    // textCursor() returns a copy that stays tied to the document, so the command works at the
    // place and selection found before the prompt opened.
    const QTextCursor caret = m_editor->textCursor();
    // Tested before the prompt, so the user is not asked for a number that could not be used.
    if (!RichTextTable::tableAt(caret))
        return;
    const auto command = Command(tag);
    int number = 0;
    for (const Prompt& p : kPrompts) {
        if (p.command != command)
            continue;
        const std::optional<QString> answer =
            MessageService::instance().ask(parentWidget(), m_language.GetParam(QLatin1String(p.caption)),
                                           m_language.GetParam(QLatin1String(p.prompt)), QStringLiteral("2"));
        // No answer means the prompt was cancelled, and returning here leaves the document as it
        // was. An empty answer that was confirmed goes on, as 0.
        if (!answer)
            return;
        number = answer->trimmed().toInt(); // 0 when it is not a number
    }
    // Only a TooLarge result is reported to the user; other results end quietly.
    if (RichTextTable::apply(caret, command, number) == RichTextTable::Result::TooLarge)
        MessageService::instance().show(parentWidget(), QString(), m_language.GetParam(QStringLiteral("TableTooLarge")),
                                        MessageService::Kind::Warning);
}
