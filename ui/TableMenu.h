#pragma once

#include <QMenu>
#include <QPointer>

class NLanguage;
class QTextEdit;

// The rich-text editor's table menu: a new table through the table dialog,
// and the cell commands on the table that holds the editor's caret, each
// item carrying its command's tag as its data. Captions are translated at
// construction.
class TableMenu : public QMenu
{
    Q_OBJECT
public:
    TableMenu(QTextEdit* editor, const NLanguage& language, QWidget* parent);

    QAction* tmNew = nullptr;
    QMenu* tmInsertRow = nullptr;
    QAction* tmInsertTop = nullptr;
    QAction* tmInsertBottom = nullptr;
    QMenu* tmInsertColumn = nullptr;
    QAction* tmInsertLeft = nullptr;
    QAction* tmInsertRight = nullptr;
    QMenu* tmDelete = nullptr;
    QAction* tmDeleteRow = nullptr;
    QAction* tmDeleteColumn = nullptr;
    QAction* tmCombine = nullptr;
    QMenu* tmRevert = nullptr;
    QAction* tmRevertRow = nullptr;
    QAction* tmRevertColumn = nullptr;
    QAction* tmReverAll = nullptr;
    QMenu* tmSplit = nullptr;
    QAction* tmSplitVertical = nullptr;
    QAction* tmSplitHorizontal = nullptr;
    QMenu* tmValign = nullptr;
    QAction* tmValignTop = nullptr;
    QAction* tmValignBottom = nullptr;
    QAction* tmValignMiddle = nullptr;
    QMenu* tmBorder = nullptr;
    QMenu* tmBorderColor = nullptr;
    QAction* tmRed = nullptr;
    QAction* tmGreen = nullptr;
    QAction* tmYellow = nullptr;
    QAction* tmBorderWidth = nullptr;

public slots:
    // Shows the table dialog bound to the editor, modally.
    void tmNewClick();
    // Runs the cell command of the item that was triggered.
    void mitCellOperation();

public:
    // Runs cell command `tag` (1 to 19) on the table at the editor's caret as
    // one undo step; nothing when the editor is read-only or the caret is in
    // no table. The split and border-width commands ask for their number
    // first; Cancel changes nothing.
    void CellOperation(int tag);

private:
    QAction* item(QMenu* menu, const char* name, const char* key, int tag = 0);
    QMenu* submenu(const char* name, const char* key, QMenu* parent = nullptr);

    QPointer<QTextEdit> m_editor;
    const NLanguage& m_language;
};
