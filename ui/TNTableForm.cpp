/*
 * Asks for the measures of a new table and inserts it into the bound rich-text editor. The
 * constructor builds the fields with their starting values; btnOkClick reads them into a
 * RichTextTable::NewTable, inserts that at a copy of the editor's caret and closes the dialog only
 * if the insertion succeeded. The editor is held through a QPointer, so if it is destroyed while
 * the dialog is open, OK merely closes.
 */
#include "TNTableForm.h"

#include "CaptionRoom.h"
#include "FormParts.h"
#include "MessageService.h"
#include "NLanguage.h"
#include "RichTextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

TNTableForm::TNTableForm(QWidget* owner, const NLanguage& language, QTextEdit* control)
    : QDialog(owner), m_language(language), m_control(control)
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TNTableForm"));
    setWindowTitle(language.GetParam(QStringLiteral("NewTable")));

    const auto numberEdit = [this](const char* name, int digits, const char* value) {
        QLineEdit* edit = FormParts::NumberEdit(this, digits);
        edit->setObjectName(QLatin1String(name));
        edit->setText(QLatin1String(value));
        return edit;
    };
    const auto label = [this, &language](const char* name, const char* key) {
        auto* l = new QLabel(language.GetParam(QLatin1String(key)), this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // The dialog opens on a table of 2 rows and 2 columns, with a border of 1 and cells 100 wide.
    tableRowLabel = label("tableRowLabel", "Row");
    tableRow = numberEdit("tableRow", 3, "2");
    tableColumnLabel = label("tableColumnLabel", "Column");
    tableColumn = numberEdit("tableColumn", 3, "2");
    tableBorderLabel = label("tableBorderLabel", "Border");
    tableBorder = numberEdit("tableBorder", 2, "1");
    tableColorLabel = label("tableColorLabel", "Color");
    tableColor = new QComboBox(this);
    tableColor->setObjectName(QStringLiteral("tableColor"));
    FormParts::FillColours(tableColor, language, 0);
    tableUseFixedWidth = new QCheckBox(language.GetParam(QStringLiteral("FixedCellsWidth")), this);
    tableUseFixedWidth->setObjectName(QStringLiteral("tableUseFixedWidth"));
    // Ticked before the toggled signal is connected, so the slot does not run; the width field is
    // enabled by default, which already matches.
    tableUseFixedWidth->setChecked(true);
    tableCellWidth = numberEdit("tableCellWidth", 4, "100");

    auto* buttons = new QDialogButtonBox(this);
    btnOk = buttons->addButton(language.GetParam(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = buttons->addButton(language.GetParam(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(tableRowLabel, 0, 0);
    grid->addWidget(tableRow, 0, 1);
    grid->addWidget(tableColumnLabel, 0, 2);
    grid->addWidget(tableColumn, 0, 3);
    grid->addWidget(tableBorderLabel, 1, 0);
    grid->addWidget(tableBorder, 1, 1);
    grid->addWidget(tableColorLabel, 1, 2);
    grid->addWidget(tableColor, 1, 3);
    grid->addWidget(tableUseFixedWidth, 2, 0, 1, 3);
    grid->addWidget(tableCellWidth, 2, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // The dialog follows its size hint: the user cannot resize it, but longer captions widen it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(tableUseFixedWidth, &QCheckBox::toggled, this, &TNTableForm::tableUseFixedWidthClick);
    // OK goes to btnOkClick and not straight to accept, so that a failed insertion can keep the
    // dialog open.
    connect(btnOk, &QPushButton::clicked, this, &TNTableForm::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TNTableForm::tableUseFixedWidthClick()
{
    // The number stays in the disabled field, so ticking the box again brings it back into use.
    tableCellWidth->setEnabled(tableUseFixedWidth->isChecked());
}

void TNTableForm::btnOkClick()
{
    if (m_control) {
        RichTextTable::NewTable table;
        // toInt gives 0 for an empty field; whether the numbers make a table is decided by the
        // result of insert.
        table.rows = tableRow->text().toInt();
        table.columns = tableColumn->text().toInt();
        table.border = tableBorder->text().toInt();
        table.borderColor = WinColor(tableColor->currentData().toUInt());
        // Without the tick 0 is passed, whatever number the disabled field still shows.
        table.cellWidth = tableUseFixedWidth->isChecked() ? tableCellWidth->text().toInt() : 0;
        // textCursor returns a copy, so the editor's own caret moves only when setTextCursor hands
        // this one back.
        QTextCursor caret = m_control->textCursor();
        if (RichTextTable::insert(caret, table) != RichTextTable::Result::Done) {
            MessageService::instance().show(this, windowTitle(), m_language.GetParam(QStringLiteral("TableTooLarge")),
                                            MessageService::Kind::Warning);
            // Leaves without accept, so the entered numbers stay and can be lowered.
            return;
        }
        m_control->setTextCursor(caret);
    }
    accept();
}
