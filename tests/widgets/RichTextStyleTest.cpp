// Handing a document to a rich-text control frees the one it showed only
// when the control owned it. The editors built on it cannot see a document
// freed that someone else still holds, nor one left behind.

#include "RichTextStyle.h"

#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

TEST(RichTextStyle, replacingADocumentFreesOnlyTheOneTheEditorOwned)
{
    QTextEdit editor;
    QPointer<QTextDocument> own = new QTextDocument;
    RichTextStyle::ReplaceDocument(&editor, own);
    EXPECT_EQ(own->parent(), &editor);
    RichTextStyle::ReplaceDocument(&editor, new QTextDocument);
    EXPECT_TRUE(own.isNull()) << "the editor's own document goes with the next";

    // A document another owner put into the editor stays that owner's.
    QObject holder;
    QPointer<QTextDocument> held = new QTextDocument(&holder);
    editor.setDocument(held);
    RichTextStyle::ReplaceDocument(&editor, new QTextDocument);
    EXPECT_FALSE(held.isNull());
}

} // namespace
