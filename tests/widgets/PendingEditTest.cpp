#include <gtest/gtest.h>

#include <QIntValidator>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "NumberSpinBox.h"
#include "PendingEdit.h"

namespace {

// A window with a number edit that takes 1 to 99, a spin edit and a text
// area, shown and active, its fields watched from the start.
struct Form {
    Form()
    {
        PendingEdit::TrackForApplication();
        auto* layout = new QVBoxLayout(&window);
        edit->setValidator(new QIntValidator(1, 99, edit));
        layout->addWidget(edit);
        layout->addWidget(spin);
        layout->addWidget(text);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static void focus(QWidget* field)
    {
        field->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
    }

    // Types `keys` into `field` in place of its text, without Return, the
    // focus left there.
    static void type(QWidget* field, const QString& keys)
    {
        focus(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, keys);
    }

    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    QSpinBox* spin = new NumberSpinBox(&window, -20, 20);
    QTextEdit* text = new QTextEdit(&window);
};

// What a field shows the user: its text, where the cursor is, what is
// selected and whether it has the focus.
struct Look {
    explicit Look(QWidget* field)
        : edit(qobject_cast<QLineEdit*>(field) ? qobject_cast<QLineEdit*>(field) : field->findChild<QLineEdit*>()),
          text(edit->text()), cursor(edit->cursorPosition()), selected(edit->selectedText()), focus(field->hasFocus())
    {
    }
    bool operator==(const Look& o) const
    {
        return text == o.text && cursor == o.cursor && selected == o.selected && focus == o.focus;
    }

    QLineEdit* edit;
    QString text;
    int cursor;
    QString selected;
    bool focus;
};

void PrintTo(const Look& look, std::ostream* out)
{
    *out << '"' << look.text.toStdString() << "\" cursor " << look.cursor << " selected \""
         << look.selected.toStdString() << "\"" << (look.focus ? " focus" : "");
}

} // namespace

TEST(PendingEdit, aTypedNumberIsConfirmedAsReturnWouldAndTheFocusStays)
{
    Form form;
    QSignalSpy finished(form.edit, &QLineEdit::editingFinished);
    Form::type(form.edit, QStringLiteral("42"));
    ASSERT_EQ(finished.count(), 0);
    PendingEdit::Commit(&form.window);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(form.edit->hasFocus());

    // The spin edit's own text goes through its correction, as for Return.
    Form::type(form.spin, QStringLiteral("-"));
    QSignalSpy spinFinished(form.spin, &QSpinBox::editingFinished);
    PendingEdit::Commit(&form.window);
    EXPECT_EQ(spinFinished.count(), 1);
    EXPECT_EQ(form.spin->text(), QString::number(form.spin->value()));
    EXPECT_TRUE(form.spin->hasFocus());
}

TEST(PendingEdit, anEntryTheFieldRefusesStaysUnconfirmedUntilItTakesOne)
{
    Form form;
    QSignalSpy finished(form.edit, &QLineEdit::editingFinished);
    Form::type(form.edit, QStringLiteral("5"));
    QTest::keyClick(form.edit, Qt::Key_Backspace);
    PendingEdit::Commit(&form.window);
    EXPECT_EQ(finished.count(), 0) << "an empty entry is not a number from 1 to 99";
    EXPECT_TRUE(form.edit->text().isEmpty());

    QTest::keyClicks(form.edit, QStringLiteral("7"));
    PendingEdit::Commit(&form.window);
    EXPECT_EQ(finished.count(), 1);
}

TEST(PendingEdit, aFieldHoldingNothingUnconfirmedIsLeftAlone)
{
    Form form;
    form.spin->setValue(15);
    QSignalSpy changed(form.spin, &QSpinBox::valueChanged);
    QSignalSpy spinFinished(form.spin, &QSpinBox::editingFinished);
    QSignalSpy finished(form.edit, &QLineEdit::editingFinished);

    // The focus resting in an untouched spin edit, its cursor inside the number.
    Form::focus(form.spin);
    form.spin->findChild<QLineEdit*>()->setCursorPosition(1);
    const Look untouched(form.spin);
    PendingEdit::Commit(&form.window);
    EXPECT_EQ(Look(form.spin), untouched);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(spinFinished.count(), 0);

    // An entry already confirmed with Return.
    Form::type(form.edit, QStringLiteral("42"));
    QTest::keyClick(form.edit, Qt::Key_Return);
    ASSERT_EQ(finished.count(), 1);
    const Look confirmed(form.edit);
    PendingEdit::Commit(&form.window);
    EXPECT_EQ(Look(form.edit), confirmed);
    EXPECT_EQ(finished.count(), 1);

    // An entry the program has since replaced with a value of its own.
    QTest::keyClicks(form.edit, QStringLiteral("3"));
    form.edit->setText(QStringLiteral("12"));
    PendingEdit::Commit(&form.window);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(form.edit->text(), QStringLiteral("12"));
}

TEST(PendingEdit, typingOnAfterAConfirmationAddsToTheEntry)
{
    Form form;
    Form::type(form.spin, QStringLiteral("1"));
    PendingEdit::Commit(&form.window);
    ASSERT_EQ(form.spin->value(), 1);
    QTest::keyClicks(form.spin, QStringLiteral("2"));
    EXPECT_EQ(form.spin->text(), QStringLiteral("12"));

    // A correction puts the cursor after the corrected number.
    Form::type(form.spin, QStringLiteral("-"));
    PendingEdit::Commit(&form.window);
    const Look corrected(form.spin);
    EXPECT_EQ(corrected.text, QString::number(form.spin->value()));
    EXPECT_EQ(corrected.cursor, corrected.text.size());
    EXPECT_TRUE(corrected.selected.isEmpty());
}

TEST(PendingEdit, anEntryIsFoundWhereverQtKeepsTheFocus)
{
    Form form;
    QSignalSpy finished(form.edit, &QLineEdit::editingFinished);
    // Keys that reach a field Qt does not count as the focus, as after a
    // popup that Qt took for the active window.
    Form::focus(form.spin);
    QTest::keyClicks(form.edit, QStringLiteral("30"));
    ASSERT_FALSE(form.edit->hasFocus());
    PendingEdit::Commit(&form.window);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(form.spin->hasFocus());
}

TEST(PendingEdit, leavesOtherWidgetsAndOtherWindowsAlone)
{
    Form form;
    Form::type(form.text, QStringLiteral("two words"));
    PendingEdit::Commit(&form.window);
    EXPECT_EQ(form.text->toPlainText(), QStringLiteral("two words")) << "no line break typed into the text";

    QSignalSpy finished(form.edit, &QLineEdit::editingFinished);
    Form::type(form.edit, QStringLiteral("7"));
    QWidget other;
    PendingEdit::Commit(&other);
    EXPECT_EQ(finished.count(), 0) << "the field belongs to another window";
}
