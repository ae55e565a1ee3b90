#pragma once

// What the tests of the rich-text editor and of the panels that open it
// share: driving the editor a click opens, and what a stored document holds.

#include "AppFixture.h"
#include "RichTextFormat.h"
#include "TNTableForm.h"
#include "TNTextParams.h"
#include "TNhfEditorForm.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

// Runs `act` on the rich-text editor that the next click opens modally, then
// closes the editor whatever `act` did (a failed assertion included), so
// the click that opened it always returns. Sets `opened` when the editor
// appeared.
inline void onNextEditor(std::function<void(TNhfEditorForm&)> act, bool* opened = nullptr)
{
    onNextModal([act, opened](QWidget* dialog) {
        struct CloseOnExit {
            QWidget* dialog;
            ~CloseOnExit() { dialog->close(); }
        } closer{dialog};
        auto* form = qobject_cast<TNhfEditorForm*>(dialog);
        ASSERT_NE(form, nullptr) << "expected the rich-text editor";
        if (opened)
            *opened = true;
        act(*form);
    });
}

// Answers the new-table dialog that the next click opens with OK or Cancel;
// the dialog is closed whatever happens. Sets `opened` when it appeared.
inline void onNextTableDialog(bool ok, bool* opened = nullptr)
{
    onNextModal([ok, opened](QWidget* dialog) {
        auto* form = qobject_cast<TNTableForm*>(dialog);
        ASSERT_NE(form, nullptr) << "expected the table dialog";
        if (opened)
            *opened = true;
        QTest::mouseClick(ok ? form->btnOk : form->btnCancel, Qt::LeftButton);
    });
}

// A real click on an entry of the text panel's pop-up menu.
inline void ClickMenuEntry(TNTextParams* panel, QAction* entry)
{
    panel->editMenu->popup(panel->rve->viewport()->mapToGlobal(QPoint(4, 4)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel->editMenu));
    QTest::mouseClick(panel->editMenu, Qt::LeftButton, {}, panel->editMenu->actionGeometry(entry).center());
}

// Types into the editor as the user does.
inline void TypeInto(TNhfEditorForm& form, const QString& text)
{
    form.rve->setFocus();
    QTest::keyClicks(form.rve, text);
}

// Selects the whole document with the keyboard.
inline void SelectAll(TNhfEditorForm& form)
{
    QTest::keyClick(form.rve, Qt::Key_A, Qt::ControlModifier);
}

// Chooses the entry `text` of a long list with the keyboard, as a user does
// in a list that opens over its box: down from the top, then Return.
inline void ChooseByKeys(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->showPopup();
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(box->currentText(), text);
}

// What the tests look at in a document: its text, the first character's
// weight and colour, the first paragraph's alignment, the pictures and the
// tables.
struct DocumentFacts {
    QString text;
    bool bold = false;
    QColor colour;
    Qt::Alignment alignment;
    int pictures = 0;
    int tables = 0;

    bool operator==(const DocumentFacts&) const = default;

    static DocumentFacts Of(const QTextDocument& document)
    {
        DocumentFacts facts;
        facts.text = document.toPlainText();
        QTextCursor first(const_cast<QTextDocument*>(&document));
        first.setPosition(1);
        facts.bold = first.charFormat().fontWeight() >= QFont::Bold;
        facts.colour = first.charFormat().foreground().color();
        facts.alignment = document.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it)
                facts.pictures += it.fragment().charFormat().isImageFormat() ? 1 : 0;
        }
        for (const QTextFrame* frame : document.rootFrame()->childFrames())
            facts.tables += qobject_cast<const QTextTable*>(frame) ? 1 : 0;
        return facts;
    }
    // Of a stored document; the text says so when it does not read.
    static DocumentFacts Of(const QByteArray& stored)
    {
        RichTextFormat::ReadResult read = RichTextFormat::read(stored);
        if (!read.ok()) {
            DocumentFacts facts;
            facts.text = QStringLiteral("<unreadable: ") + read.error.key() + QLatin1Char('>');
            return facts;
        }
        return Of(*read.document);
    }
};

// The editor shows the document that was stored, and its controls follow
// the caret at the start.
inline void ExpectShows(const TNhfEditorForm& editor, const DocumentFacts& stored)
{
    const DocumentFacts shown = DocumentFacts::Of(*editor.rve->document());
    EXPECT_EQ(shown.text, stored.text);
    EXPECT_EQ(shown.bold, stored.bold);
    EXPECT_EQ(shown.colour, stored.colour);
    EXPECT_EQ(shown.alignment, stored.alignment);
    EXPECT_EQ(shown.pictures, stored.pictures);
    EXPECT_EQ(shown.tables, stored.tables);
    EXPECT_EQ(editor.EditBold->isChecked(), stored.bold);
}
