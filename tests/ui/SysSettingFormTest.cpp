/*
 * Shows the system settings dialog and follows the values on their way: showing loads them from
 * NSetting into the controls, and closing writes them back. Tests therefore read the controls
 * while the form is open and the settings after it has closed. Several tests show one form
 * repeatedly and change the settings or the language in between, so each showing has to load both
 * anew.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "AnsiCodec.h"
#include "AppFixture.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "TNPasswordForm.h"
#include "TSysSettingForm.h"

namespace {

class SysSettingForm : public ::testing::Test
{
protected:
    SysSettingForm() : settings(home.path())
    {
        writeLanguageFiles(home.path());
        // `language` was built before the files were written, so it is loaded again now. The
        // settings hold the language's number separately, and the two have to be kept in step by
        // hand.
        language.ReplaceLanguage(NLanguage::English);
        settings.language = NLanguage::English;
    }

    // Has to stay above `settings`: members are built in the order of their declaration, and
    // `settings` takes this folder's path.
    TempAppFolder home;
    NSetting settings;
    NLanguage language{NLanguage::English};
};

} // namespace

TEST_F(SysSettingForm, showingLoadsTheSettingsAndClosingWritesThemBack)
{
    settings.TextScanRange = 40;
    settings.PicScanRange = 200;
    settings.TextFilterColor = 0xFFFFFF;
    settings.PicFilterColor = 0;
    settings.PreviewPos = 0;
    settings.TextOrder = 1;
    TSysSettingForm form(nullptr, settings, language);
    form.show();
    EXPECT_EQ(form.windowTitle(), "System settings");
    EXPECT_EQ(form.tsRange->value(), 40);
    EXPECT_EQ(form.psRange->value(), 200);
    EXPECT_EQ(form.tsFilter->currentText(), "White");
    EXPECT_EQ(form.psFilter->currentText(), "Black");
    EXPECT_TRUE(form.prevFirst->isChecked());
    EXPECT_TRUE(form.RightFirst->isChecked());
    EXPECT_EQ(form.pwSetting->text(), "Deny") << "the lock is on";

    // Only the range and the preview position are changed; the other checks show that untouched
    // values survive the way back.
    form.tsRange->setValue(99);
    QTest::mouseClick(form.prevEnd, Qt::LeftButton);
    // Escape does not discard the edits: it stores them like any other close.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(settings.TextScanRange, 99);
    EXPECT_EQ(settings.PreviewPos, 1);
    EXPECT_EQ(settings.TextFilterColor, 0xFFFFFFu);
    EXPECT_EQ(settings.TextOrder, 1);
    EXPECT_TRUE(settings.UsePassword);
}

TEST_F(SysSettingForm, aKeyPressThatReachesTheFormClosesItAndStoresTheValues)
{
    const struct
    {
        Qt::Key key;
        char text;
    } cases[] = {{Qt::Key_A, 'a'}, {Qt::Key_Space, ' '}, {Qt::Key_Return, '\r'}, {Qt::Key_5, '5'}};
    TSysSettingForm form(nullptr, settings, language);
    for (const auto& c : cases) {
        // Put back to 40 for each key, as the 77 stored by the key before would otherwise pass the
        // check even if this close stored nothing.
        settings.TextScanRange = 40;
        form.show();
        form.tsRange->setValue(77);
        QTest::keyClick(&form, c.key);
        EXPECT_FALSE(form.isVisible()) << c.text;
        EXPECT_EQ(settings.TextScanRange, 77) << c.text;
    }
}

TEST_F(SysSettingForm, keysTheControlsTakeOrThatCarryNoCharacterLeaveItOpen)
{
    settings.TextScanRange = 40;
    TSysSettingForm form(nullptr, settings, language);
    form.show();
    // This key goes to the slider, which uses it to step from 40 to 41. The next two reach the
    // form itself but carry no text, so they must not close it.
    QTest::keyClick(form.tsRange, Qt::Key_Right);
    QTest::keyClick(&form, Qt::Key_Shift);
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.tsRange->value(), 41);
    form.close();
}

TEST_F(SysSettingForm, aColourThatIsNeitherBlackNorWhiteIsKept)
{
    settings.PicFilterColor = 0x123456;
    TSysSettingForm form(nullptr, settings, language);
    form.show();
    // The colour has no entry in the list, so nothing is selected, and closing in that state must
    // not write a colour.
    EXPECT_EQ(form.psFilter->currentIndex(), -1);
    form.close();
    EXPECT_EQ(settings.PicFilterColor, 0x123456u);
}

TEST_F(SysSettingForm, thePasswordToggleAsksEitherWay)
{
    TSysSettingForm form(nullptr, settings, language);
    form.show();

    QString error;
    // A wrong password leaves the prompt open, so its error can be read there; the second button
    // then ends it without a right answer.
    onNextModal([&error](QWidget* dialog) {
        auto* prompt = qobject_cast<TNPasswordForm*>(dialog);
        QTest::keyClicks(prompt->pwEdit, "wrong");
        QTest::mouseClick(prompt->btnOK, Qt::LeftButton);
        error = prompt->Label1->text();
        QTest::mouseClick(prompt->btnCtl, Qt::LeftButton);
    });
    QTest::mouseClick(form.pwSetting, Qt::LeftButton);
    EXPECT_EQ(error, "Wrong password");
    EXPECT_EQ(form.pwSetting->text(), "Deny") << "refused: the lock stays on";

    answerPassword("593");
    QTest::mouseClick(form.pwSetting, Qt::LeftButton);
    EXPECT_EQ(form.pwSetting->text(), "Allow");
    EXPECT_TRUE(settings.UsePassword) << "the setting changes only when the dialog closes";

    answerPassword("40613");
    QTest::mouseClick(form.pwSetting, Qt::LeftButton);
    EXPECT_EQ(form.pwSetting->text(), "Deny") << "turning it on asks as well";
    // The button has gone from "Deny" to "Allow" and back, and this answer turns it to "Allow"
    // once more; that last state is what closing stores.
    answerPassword("593");
    QTest::mouseClick(form.pwSetting, Qt::LeftButton);
    form.close();
    EXPECT_FALSE(settings.UsePassword);
}

TEST_F(SysSettingForm, captionsFollowALanguageSwitchBetweenShowings)
{
    TSysSettingForm form(nullptr, settings, language);
    form.show();
    EXPECT_EQ(form.textGroup->title(), "Text");
    form.close();

    // The form was made in English and is not made again, so its captions, list entries and title
    // have to be set on each showing.
    language.ReplaceLanguage(NLanguage::SimplifiedChinese);
    settings.language = NLanguage::SimplifiedChinese;
    form.show();
    EXPECT_EQ(form.textGroup->title(), QString::fromUtf8("文本处理"));
    EXPECT_EQ(form.tsFilter->itemText(0), QString::fromUtf8("黑色"));
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("系统设置"));
    form.close();
}

// The code page of a run is fixed at its start; a language chosen since then
// that brings another one is taken up only at the next start, and the form
// says so while the two differ.
TEST_F(SysSettingForm, saysWhenTheChosenLanguagesCodePageWaitsForTheNextStart)
{
    if (QLocale::system().language() != QLocale::C || qEnvironmentVariableIsSet("VELMORA_CODEPAGE"))
        GTEST_SKIP() << "the locale or the environment chooses the code page here";
    // Plays the start of a run with page 1252, the page the note compares each chosen language
    // with.
    AnsiCodec::setInterfaceCodePage(1252);
    ASSERT_EQ(AnsiCodec::system().codePage(), 1252);
    const struct
    {
        NLanguage::NLangType language;
        // The cases alternate, so the note has to disappear again and not just appear once.
        bool noted;
    } cases[] = {
        {NLanguage::English, false},
        {NLanguage::SimplifiedChinese, true},
        {NLanguage::Spanish, false},
        {NLanguage::Russian, true},
    };
    TSysSettingForm form(nullptr, settings, language);
    for (const auto& c : cases) {
        settings.language = c.language;
        form.show();
        EXPECT_EQ(form.codePageNote->isVisible(), c.noted) << int(c.language);
        if (c.noted) {
            // The expected page is worked out from the language's locale, so the text is checked
            // for each noted language without a table of pages here.
            EXPECT_EQ(form.codePageNote->text(),
                      QStringLiteral("Code page 1252 now, %1 from the next start")
                          .arg(AnsiCodec::codePageForLocale(NLanguage::LocaleName(c.language))));
        }
        form.close();
    }
    // Choosing languages and showing the form must not have changed the page of the running
    // program.
    EXPECT_EQ(AnsiCodec::system().codePage(), 1252);
}
