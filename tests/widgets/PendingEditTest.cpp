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
// area, shown and active.
struct Form {
    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        edit->setValidator(new QIntValidator(1, 99, edit));
        layout->addWidget(edit);
        layout->addWidget(spin);
        layout->addWidget(text);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Types `keys` into `field` without Return, the focus left there.
    static void type(QWidget* field, const QString& keys)
    {
        field->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, keys);
    }

    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    QSpinBox* spin = new NumberSpinBox(&window, -20, 20);
    QTextEdit* text = new QTextEdit(&window);
};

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

TEST(PendingEdit, anEntryTheFieldRefusesStaysUnconfirmed)
{
    Form form;
    QSignalSpy finished(form.edit, &QLineEdit::editingFinished);
    Form::type(form.edit, QString());
    PendingEdit::Commit(&form.window);
    EXPECT_EQ(finished.count(), 0) << "an empty entry is not a number from 1 to 99";
    EXPECT_TRUE(form.edit->text().isEmpty());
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
