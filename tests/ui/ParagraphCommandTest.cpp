// The paragraph commands of the two rich-text editors with their formatting
// row (the editor dialog and the background editor of the countdown and
// temperature panels), driven by real clicks and keys on a selection of
// paragraphs that differ: each command changes only its own property.

#include "BackgroundTextEditor.h"
#include "EditorDriver.h"
#include "PanelTestHost.h"
#include "RichTextFormat.h"
#include "TNhfEditorForm.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Paragraph {
    Qt::Alignment alignment;
    int lineSpacing; // percent

    bool operator==(const Paragraph&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Paragraph& p)
    {
        const char* align = p.alignment == Qt::AlignLeft     ? "left"
                            : p.alignment == Qt::AlignRight  ? "right"
                            : p.alignment == Qt::AlignHCenter ? "centre"
                                                             : "other";
        return out << '{' << align << ' ' << p.lineSpacing << "%}";
    }
};

// Three paragraphs that differ in both properties; the selection runs from
// the first into the last, so the caret stands in the centred one.
const QList<Paragraph> Stored{{Qt::AlignLeft, 100}, {Qt::AlignRight, 150}, {Qt::AlignHCenter, 120}};

QByteArray StoredDocument()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    for (int i = 0; i < Stored.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        QTextBlockFormat format;
        format.setAlignment(Stored[i].alignment);
        format.setLineHeight(Stored[i].lineSpacing, QTextBlockFormat::ProportionalHeight);
        cursor.setBlockFormat(format);
        cursor.insertText(QStringLiteral("line %1").arg(i + 1));
    }
    return RichTextFormat::write(document);
}

QList<Paragraph> Shown(const QTextDocument& document)
{
    QList<Paragraph> paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        const int spacing = format.lineHeightType() == QTextBlockFormat::ProportionalHeight
                                ? qRound(format.lineHeight())
                                : 100;
        paragraphs.append({format.alignment() & Qt::AlignHorizontal_Mask, spacing});
    }
    return paragraphs;
}

// What a case needs of an editor: its text control, the buttons it clicks
// and the two spacing commands as the user gives them.
struct EditorControls {
    QTextEdit* rve;
    QToolButton* alignRight;
    QToolButton* valignBottom;
    // Gives the spacing it chose.
    std::function<int()> chooseLineSpacing;
    std::function<void()> chooseCharSpacing;
};

struct Case {
    const char* command;
    // Gives the value it chose, where it chooses one.
    std::function<int(const EditorControls&)> act;
    // What the stored paragraphs become; `chosen` is the command's value.
    std::function<QList<Paragraph>(int chosen)> expected;
};

QList<Paragraph> Unchanged(int)
{
    return Stored;
}

const QList<Case>& Cases()
{
    static const QList<Case> cases{
        {"alignment", [](const EditorControls& c) { Click(c.alignRight); return 0; },
         [](int) {
             QList<Paragraph> all = Stored;
             for (Paragraph& p : all)
                 p.alignment = Qt::AlignRight;
             return all;
         }},
        {"line spacing", [](const EditorControls& c) { return c.chooseLineSpacing(); },
         [](int chosen) {
             QList<Paragraph> all = Stored;
             for (Paragraph& p : all)
                 p.lineSpacing = chosen;
             return all;
         }},
        {"vertical alignment", [](const EditorControls& c) { Click(c.valignBottom); return 0; }, Unchanged},
        {"character spacing", [](const EditorControls& c) { c.chooseCharSpacing(); return 0; }, Unchanged},
    };
    return cases;
}

// Selects from the start of the first paragraph into the last, by keys.
void SelectAcrossParagraphs(QTextEdit* rve)
{
    rve->setFocus();
    QTest::keyClick(rve, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(rve, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(rve, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(rve->textCursor().hasSelection());
    ASSERT_EQ(rve->textCursor().block().blockNumber(), 2);
}

// Runs every case on a fresh editor that `open` makes on the stored document.
void RunCases(const std::function<EditorControls()>& open)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.command);
        const EditorControls controls = open();
        ASSERT_EQ(Shown(*controls.rve->document()), Stored);
        SelectAcrossParagraphs(controls.rve);
        if (::testing::Test::HasFatalFailure())
            return;
        const int chosen = c.act(controls);
        EXPECT_EQ(Shown(*controls.rve->document()), c.expected(chosen));
    }
}

class ParagraphCommandFixture : public ::testing::Test
{
protected:
    PanelTestHost host;
};

TEST_F(ParagraphCommandFixture, eachEditorDialogCommandChangesOnlyItsOwnProperty)
{
    QByteArray stream;
    std::unique_ptr<NStreamEdit> edit;
    std::unique_ptr<TNhfEditorForm> form;
    RunCases([&] {
        form.reset();
        stream = StoredDocument();
        edit = std::make_unique<NStreamEdit>(NStreamEdit{stream, 0, false});
        form = std::make_unique<TNhfEditorForm>(nullptr, *host.language, host.settings->ProjectFolder, *edit);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        TNhfEditorForm* f = form.get();
        return EditorControls{f->rve, f->EditAlignRight, f->EditValignBottom,
                              [f] {
                                  ChooseByKeys(f->lineSpacing, QStringLiteral("175"));
                                  return 175;
                              },
                              [f] { ChooseByKeys(f->charSpacing, QStringLiteral("3")); }};
    });
    form.reset();
}

TEST_F(ParagraphCommandFixture, eachBackgroundEditorCommandChangesOnlyItsOwnProperty)
{
    std::unique_ptr<BackgroundTextEditor> editor;
    RunCases([&] {
        editor = std::make_unique<BackgroundTextEditor>(host);
        editor->ReplaceLanguage();
        editor->LoadContent(StoredDocument());
        editor->resize(700, 300);
        editor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        BackgroundTextEditor* e = editor.get();
        return EditorControls{e->rve, e->EditAlignRight, e->EditValignBottom,
                              [e] {
                                  // Arrows only: one step up from the caret's 120.
                                  e->lineSpacing->setFocus();
                                  QTest::keyClick(e->lineSpacing, Qt::Key_Up);
                                  return e->lineSpacing->value();
                              },
                              [e] {
                                  e->charSpacing->setFocus();
                                  QTest::keyClick(e->charSpacing, Qt::Key_Up);
                              }};
    });
}

} // namespace
