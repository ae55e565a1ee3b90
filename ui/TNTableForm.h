#pragma once

#include <QDialog>
#include <QPointer>

class NLanguage;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// The new-table dialog: rows, columns, border width and colour, and an
// optional fixed cell width. OK inserts the table at the caret of the
// rich-text editor the dialog is bound to.
class TNTableForm : public QDialog
{
    Q_OBJECT
public:
    // `control` may be null (the start-up form is bound to no editor); OK
    // then only closes the dialog.
    TNTableForm(QWidget* owner, const NLanguage& language, QTextEdit* control = nullptr);

    QLabel* tableRowLabel = nullptr;
    QLineEdit* tableRow = nullptr;
    QLabel* tableColumnLabel = nullptr;
    QLineEdit* tableColumn = nullptr;
    QLabel* tableBorderLabel = nullptr;
    QLineEdit* tableBorder = nullptr;
    QLabel* tableColorLabel = nullptr;
    QComboBox* tableColor = nullptr;
    QCheckBox* tableUseFixedWidth = nullptr;
    QLineEdit* tableCellWidth = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void tableUseFixedWidthClick();
    void btnOkClick();

private:
    const NLanguage& m_language;
    QPointer<QTextEdit> m_control;
};
