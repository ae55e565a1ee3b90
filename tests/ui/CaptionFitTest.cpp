#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include <iostream>

#include "AppFixture.h"
#include "CaptionCheck.h"
#include "NControl.h"
#include "NFile.h"
#include "NETHERNETTYPE.h"
#include "NLanguage.h"
#include "NqzFile.h"
#include "NqzRegion.h"
#include "TG_NWindow.h"
#include "TMainForm.h"
#include "StartupForms.h"
#include "StatusMessage.h"
#include "TNCommSettingForm.h"
#include "TNPasswordForm.h"
#include "TNhfEditorForm.h"

// Every form and panel in every language, with the language files and fonts
// the program ships: each is walked after the language was switched to, so
// lists filled in the language before must follow as well.
class CaptionFit : public ::testing::TestWithParam<int>
{
protected:
    CaptionFit()
    {
        copyShippedLanguageFiles(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR), home.path());
    }

    static QString FormName(const QWidget* form)
    {
        return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className())
                                            : form->objectName();
    }

    // Shows `form` without a modal loop, walks it and closes it as Esc would.
    void WalkShown(QDialog* form)
    {
        form->show();
        CaptionCheck::Settle();
        check.Walk(form, FormName(form));
        form->close();
    }

    // The main window with its tree node `node` selected, so that its
    // parameter panel and screen window show.
    void WalkWithNode(TMainForm* main, QTreeWidgetItem* node)
    {
        main->treeView->setCurrentItem(node);
        CaptionCheck::Settle();
        check.Walk(main, FormName(main) + QStringLiteral(" with ") + node->text(0));
    }

    // Whether the rich text of a status panel fits its width.
    template <class Panel>
    static bool StatusMessageFits(const Panel* panel)
    {
        QTextDocument shown;
        shown.setDocumentMargin(0);
        shown.setDefaultFont(panel->font());
        shown.setHtml(panel->text());
        return shown.idealWidth() <= panel->contentsRect().width();
    }

    TempAppFolder home;
    RecordingMessages messages;
    CaptionCheck check;
};

TEST_P(CaptionFit, everyTextHasTheRoomItNeeds)
{
    const int language = GetParam();
    // The status line shows log messages of any length, not a caption.
    check.Skip(QStringLiteral("logPanel"));
    // The preview window is exactly as large as the LED field it plays.
    check.Skip(QStringLiteral("NPreviewForm"));
    const int before = (language + NLanguage::LanguageCount - 1) % NLanguage::LanguageCount;
    writeConfig(home.path(), before, false);
    acceptScreenSettings();
    AppWindow app;
    app.show();
    TMainForm* main = app.window.get();
    ASSERT_TRUE(waitFor([&] { return main->treeView->topLevelItemCount() == 1; }));

    // One program for each region kind, so every panel is made before the switch.
    const QList<int> kinds{NqzRegion::KindText,  NqzRegion::KindHypertext, NqzRegion::KindTime,
                           NqzRegion::KindClock, NqzRegion::KindCountdown, NqzRegion::KindTemperature};
    QTreeWidgetItem* screen = main->treeView->topLevelItem(0);
    for (int kind : kinds) {
        main->treeView->setCurrentItem(screen);
        main->addProgClick();
        main->addTextClick(kind);
    }
    ASSERT_EQ(screen->childCount(), kinds.size());

    CaptionCheck::Settle();
    auto* screenWindow = qobject_cast<TG_NWindow*>(main->mdiArea->subWindowList().value(0));
    ASSERT_NE(screenWindow, nullptr);
    ASSERT_FALSE(screenWindow->PageLabelText().isEmpty()) << "the current region has shown its page label";

    main->LSimplifiedChinese1Click(main->languageItems[language]);
    ASSERT_EQ(main->Language().Language(), language);
    EXPECT_TRUE(screenWindow->PageLabelText().contains(main->Language().GetParam("Page").toHtmlEscaped()))
        << "the page label takes the new language at once: " << screenWindow->PageLabelText().toStdString();

    // The status message at the size of a first start: a report the bar has
    // room for is shown whole, one it has not is cut with the whole in its
    // tooltip, and neither makes the window wider.
    const QSize firstStart = main->FirstShowSize(main->screen()->availableGeometry().size());
    main->resize(firstStart);
    CaptionCheck::Settle();
    const QString report = main->Language().GetParam("ProgramSendComplete");
    ASSERT_FALSE(report.isEmpty());
    main->OnCommLog(report, 0x008000);
    CaptionCheck::Settle();
    EXPECT_TRUE(StatusMessageFits(main->logPanel))
        << "status message cut in a " << main->logPanel->width() << " px panel of a " << main->statusBar()->width()
        << " px bar: " << main->logPanel->text().toStdString();
    EXPECT_TRUE(main->logPanel->toolTip().isEmpty()) << main->logPanel->toolTip().toStdString();
    const QString tooLong = QStringList(8, report).join(QLatin1Char(' '));
    main->OnCommLog(tooLong, 0x008000);
    CaptionCheck::Settle();
    EXPECT_EQ(main->size(), firstStart);
    EXPECT_FALSE(StatusMessageFits(main->logPanel)) << "a report wider than the bar";
    EXPECT_TRUE(QTextDocumentFragment::fromHtml(main->logPanel->toolTip()).toPlainText().contains(tooLong))
        << "status message cut without its tooltip: " << main->logPanel->toolTip().toStdString();

    // A digital-tube group with a value, so the grid's columns hold values too.
    NqzFile& screenDocument = main->Control()->GetCurrentFile()->Document();
    screenDocument.DigitalGroupCount = 2;
    screenDocument.DigitalGroupNames[1] = QStringLiteral("Temperature");
    screenDocument.DigitalGroupTypes[1] = QStringLiteral("0");
    screenDocument.DigitalGroupbits[1] = 3;
    screenDocument.DigitalGroupValues[1] = QStringLiteral("12.5");

    // Every panel at the size of a first start shows each of its group boxes
    // and fields whole in the area that hosts it.
    auto* panelArea = main->findChild<QScrollArea*>(QStringLiteral("addiScroll"));
    ASSERT_NE(panelArea, nullptr);
    check.Within(panelArea->viewport());
    WalkWithNode(main, screen);
    for (int p = 0; p < screen->childCount(); ++p) {
        WalkWithNode(main, screen->child(p));
        ASSERT_EQ(screen->child(p)->childCount(), 1) << "program " << p;
        WalkWithNode(main, screen->child(p)->child(0));
    }

    for (QDialog* form : main->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        WalkShown(form);
    {
        TNPasswordForm prompt(main, main->Settings(), main->Language());
        WalkShown(&prompt);
    }
    {
        QByteArray content;
        NStreamEdit edit{content, 0, false};
        TNhfEditorForm editor(main, main->Language(), home.path(), edit);
        WalkShown(&editor);
    }

    // Dialogs made when they are opened.
    const auto walkNextModal = [this] {
        onNextModal([this](QWidget* dialog) {
            check.Walk(dialog, FormName(dialog));
            qobject_cast<QDialog*>(dialog)->reject();
        });
    };
    walkNextModal();
    main->sScreenClick();
    walkNextModal();
    NETHERNETTYPE ethernet;
    NCommSettingForm->EthSettingDialog(ethernet);

    for (const char* form : {"TScreenSettingForm", "TEthSettingForm", "NPreviewForm", "TSysSettingForm", "TNAboutForm",
                             "TNTableForm", "TNhfEditorForm", "TOperateDigital", "TDigitalEditorForm",
                             "TNPasswordForm"})
        EXPECT_TRUE(check.Walked().contains(QLatin1String(form))) << form;
    EXPECT_TRUE(check.Problems().isEmpty())
        << NLanguage::FileName(language).toStdString() << ", " << check.Problems().size() << " of "
        << check.Checked() << " widgets:\n"
        << check.Problems().join(QLatin1Char('\n')).toStdString();
    std::cout << "[ CAPTIONS ] " << NLanguage::FileName(language).toStdString() << ": " << check.Checked()
              << " widgets checked\n";
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, CaptionFit, ::testing::Range(0, NLanguage::LanguageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return NLanguage::FileName(info.param).section(QLatin1Char('.'), 0, 0).toStdString();
                         });
