/*
 * Drives the password prompt through simulated keys and mouse clicks and checks three things after
 * each confirmation: the dialog result, whether the prompt is still showing and the text of
 * Label1. The fixture supplies a temporary folder, settings and English texts. The prompts are
 * shown without a modal loop, so the test body keeps control and reads the outcome directly after
 * the event that caused it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AppFixture.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "TNPasswordForm.h"

namespace {

class PasswordForm : public ::testing::Test
{
protected:
    // Members are initialised in declaration order, so home must stay declared ahead of settings,
    // which takes its path.
    PasswordForm() : settings(home.path())
    {
        // The language member is constructed before this body runs, so the files are written first
        // and the language is then replaced.
        writeLanguageFiles(home.path());
        language.ReplaceLanguage(NLanguage::English);
    }

    TempAppFolder home;
    NSetting settings;
    NLanguage language{NLanguage::English};
};

} // namespace

TEST_F(PasswordForm, acceptsOnlyAnExactAccessCode)
{
    // The refused inputs are near misses: a space on either side, one digit too many, a last digit
    // off by one. Trimming or matching a prefix would let some of them through.
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"593", true}, {"40613", true}, {"", false}, {" 593", false}, {"593 ", false}, {"5930", false}, {"40612", false},
    };
    for (const auto& c : cases) {
        TNPasswordForm prompt(nullptr, settings, language);
        prompt.show();
        QTest::keyClicks(prompt.pwEdit, c.typed);
        QTest::mouseClick(prompt.btnOK, Qt::LeftButton);
        EXPECT_EQ(prompt.result() == QDialog::Accepted, c.accepted) << "typed '" << c.typed << "'";
        EXPECT_EQ(prompt.isVisible(), !c.accepted) << "a refused code keeps the prompt open";
        EXPECT_EQ(prompt.Label1->text(), c.accepted ? QString() : QString("Wrong password"));
    }
}

TEST_F(PasswordForm, typingClearsTheErrorAndEnterConfirmsLikeOk)
{
    TNPasswordForm prompt(nullptr, settings, language);
    prompt.show();
    EXPECT_EQ(prompt.windowTitle(), "Password");
    EXPECT_EQ(prompt.pwEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(prompt.pwEdit->maxLength(), 8);

    QTest::keyClicks(prompt.pwEdit, "12");
    QTest::keyClick(prompt.pwEdit, Qt::Key_Return);
    EXPECT_EQ(prompt.Label1->text(), "Wrong password");
    EXPECT_TRUE(prompt.isVisible());

    // Going from "12" to "1" is already a change that clears the error; the second Backspace
    // empties the field so that "593" stands alone in it.
    QTest::keyClick(prompt.pwEdit, Qt::Key_Backspace);
    EXPECT_TRUE(prompt.Label1->text().isEmpty());
    QTest::keyClick(prompt.pwEdit, Qt::Key_Backspace);
    QTest::keyClicks(prompt.pwEdit, "593");
    QTest::keyClick(prompt.pwEdit, Qt::Key_Enter);
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
}

TEST_F(PasswordForm, eachCodeTypedAfterARefusalReplacesTheRefusedOne)
{
    // Confirmed once by Return and once by the OK button, which takes the
    // focus from the field; the keys go wherever the focus is, as a user's do.
    for (const bool byButton : {false, true}) {
        TNPasswordForm prompt(nullptr, settings, language);
        prompt.show();
        prompt.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
        ASSERT_EQ(prompt.focusWidget(), prompt.pwEdit);
        for (const char* wrong : {"111", "222"}) {
            QTest::keyClicks(prompt.focusWidget(), wrong);
            // If the refused code stayed in the field, the second round would read "111222".
            EXPECT_EQ(prompt.pwEdit->text().toStdString(), wrong) << "by button " << byButton;
            if (byButton)
                QTest::mouseClick(prompt.btnOK, Qt::LeftButton);
            else
                QTest::keyClick(prompt.focusWidget(), Qt::Key_Return);
            EXPECT_TRUE(prompt.isVisible()) << wrong << " by button " << byButton;
            EXPECT_EQ(prompt.Label1->text(), "Wrong password") << wrong << " by button " << byButton;
        }
        QTest::keyClicks(prompt.focusWidget(), "593");
        EXPECT_TRUE(prompt.Label1->text().isEmpty()) << "by button " << byButton;
        QTest::keyClick(prompt.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(prompt.result(), QDialog::Accepted) << "by button " << byButton;
    }
}

TEST_F(PasswordForm, cancelEndsWithCancel)
{
    TNPasswordForm prompt(nullptr, settings, language);
    prompt.show();
    // The typed code is one that OK would accept, so closing without acceptance is down to the
    // button.
    QTest::keyClicks(prompt.pwEdit, "593");
    QTest::mouseClick(prompt.btnCtl, Qt::LeftButton);
    EXPECT_EQ(prompt.result(), QDialog::Rejected);
    EXPECT_FALSE(prompt.isVisible());
}
