#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QTreeWidget>

#include "AppFixture.h"
#include "FontSubstitutes.h"
#include "NLanguage.h"
#include "NqzRegion.h"
#include "TMainForm.h"
#include "TNPasswordForm.h"
#include "TNhfEditorForm.h"

// A character that no installed font has shows as an empty box. These tests
// ask Qt, for each character the program shows, whether the font it shows
// it in, or one of the fonts Qt falls back to from that font, has a glyph
// for it: every text of every language file in the interface font, and the
// program's own captions, which no language file holds, in their widget's
// font.

namespace {

// Line breaks, spaces and format marks (Persian's zero-width non-joiner)
// are laid out, not drawn.
bool Drawn(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

// The characters of `text` that `font` cannot draw, each once, as "黒 (U+9ED2)".
QStringList Undrawable(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    QStringList missing;
    for (const char32_t c : text.toUcs4()) {
        if (!Drawn(c) || metrics.inFontUcs4(c))
            continue;
        const QString shown = QStringLiteral("%1 (U+%2)").arg(QString::fromUcs4(&c, 1),
                                                              QString::number(c, 16).toUpper().rightJustified(4, u'0'));
        if (!missing.contains(shown))
            missing << shown;
    }
    return missing;
}

// Collects, for the texts it is shown, the characters their fonts cannot
// draw, one line for each text that has any.
class GlyphCheck
{
public:
    void Check(const QFont& font, const QString& where, const QString& text)
    {
        ++m_texts;
        const QStringList missing = Undrawable(font, text);
        if (!missing.isEmpty())
            m_problems << QStringLiteral("%1 \"%2\": %3").arg(where, text, missing.join(u", "));
    }

    // Every caption, title, entry, heading, hint and action of `form` and
    // the widgets below it, shown or not.
    void Walk(QWidget* form)
    {
        WalkWidget(form);
        for (QWidget* widget : form->findChildren<QWidget*>())
            WalkWidget(widget);
    }

    const QStringList& Problems() const { return m_problems; }
    int Texts() const { return m_texts; }

private:
    static QString PlainText(const QString& text)
    {
        return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    }

    static QString PathOf(const QWidget* widget)
    {
        QStringList names;
        for (const QWidget* w = widget; w; w = w->parentWidget()) {
            if (!w->objectName().isEmpty())
                names.prepend(w->objectName());
        }
        names << QString::fromLatin1(widget->metaObject()->className());
        return names.join(u'/');
    }

    void WalkWidget(QWidget* widget)
    {
        const QString where = PathOf(widget);
        const QFont font = widget->font();
        const auto check = [&](const QString& text, const QFont& shownIn = QFont()) {
            if (!text.isEmpty())
                Check(shownIn == QFont() ? font : shownIn, where, PlainText(text));
        };
        if (widget->isWindow())
            check(widget->windowTitle());
        check(widget->toolTip(), QToolTip::font());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            check(button->text());
        if (auto* label = qobject_cast<QLabel*>(widget))
            check(label->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            check(group->title());
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                check(tabs->tabText(i));
        }
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < box->count(); ++i)
                check(box->itemText(i));
        }
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
            check(spin->specialValueText());
        if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
            check(spin->prefix());
            check(spin->suffix());
        }
        if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model()) {
            for (int i = 0; i < header->count(); ++i)
                check(header->model()->headerData(i, header->orientation()).toString());
        }
        if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                for (int column = 0; column < tree->columnCount(); ++column)
                    check((*it)->text(column));
            }
        }
        for (const QAction* action : widget->actions()) {
            check(action->text());
            check(action->toolTip(), QToolTip::font());
        }
    }

    QStringList m_problems;
    int m_texts = 0;
};

} // namespace

// Every Item and List text of every language file, in the font the
// program's windows use unless a widget sets its own.
TEST(Glyphs, everyLanguageTextHasGlyphsInTheInterfaceFont)
{
    TempAppFolder home;
    copyShippedLanguageFiles(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR), home.path());
    FontSubstitutes::installInterfaceFont();
    const QFont interfaceFont = QApplication::font();
    GlyphCheck check;
    for (int type = 0; type < NLanguage::LanguageCount; ++type) {
        const NLanguage language{NLanguage::NLangType(type)};
        ASSERT_EQ(language.Language(), type) << QDebug::toString(language.LastError()).toStdString();
        const QString file = NLanguage::FileName(type);
        for (const NLanguage::NLangParam& item : language.Items())
            check.Check(interfaceFont, QStringLiteral("%1 Item %2").arg(file, item.name), item.text);
        for (const NLanguage::NListParam& entry : language.Lists())
            check.Check(interfaceFont, QStringLiteral("%1 List %2 %3").arg(file, entry.name).arg(entry.id), entry.text);
    }
    EXPECT_GT(check.Texts(), 1000) << "the language files were read";
    EXPECT_TRUE(check.Problems().isEmpty())
        << "interface font " << interfaceFont.families().join(u", ").toStdString() << ": " << check.Problems().size()
        << " texts with characters no font draws:\n"
        << check.Problems().join(u'\n').toStdString();
}

// The main window with a panel of every region kind, its permanent forms,
// the password prompt and the rich-text editor: the captions that are no
// language file's (tool glyphs, fixed names) come out of no other test.
TEST(Glyphs, everyCaptionOfTheWindowsHasGlyphs)
{
    TempAppFolder home;
    RecordingMessages messages;
    copyShippedLanguageFiles(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR), home.path());
    writeConfig(home.path(), NLanguage::English, false);
    acceptScreenSettings();
    AppWindow app;
    app.show();
    TMainForm* main = app.window.get();
    ASSERT_TRUE(waitFor([&] { return main->treeView->topLevelItemCount() == 1; }));
    QTreeWidgetItem* screen = main->treeView->topLevelItem(0);
    for (int kind : {NqzRegion::KindText, NqzRegion::KindHypertext, NqzRegion::KindTime, NqzRegion::KindClock,
                     NqzRegion::KindCountdown, NqzRegion::KindTemperature}) {
        main->treeView->setCurrentItem(screen);
        main->addProgClick();
        main->addTextClick(kind);
    }
    ASSERT_EQ(screen->childCount(), 6);

    // The forms are the main window's children: one walk takes them all.
    TNPasswordForm prompt(main, main->Settings(), main->Language());
    QByteArray content;
    NStreamEdit edit{content, 0, false};
    TNhfEditorForm editor(main, main->Language(), home.path(), edit);
    GlyphCheck check;
    check.Walk(main);

    EXPECT_GT(check.Texts(), 500) << "the windows were walked";
    EXPECT_TRUE(check.Problems().isEmpty())
        << check.Problems().size() << " captions with characters no font draws:\n"
        << check.Problems().join(u'\n').toStdString();
}
