/*
 * Prepares an application folder for interface tests, starts the program or its main window, and
 * drives the dialogs that come up. The writers fill the folder first, since the program reads its
 * language files and config.xml from there. Dialog helpers only leave an action for the next modal
 * dialog, so they are called before the step that opens it. Waiting goes through waitFor, which
 * keeps the event loop running and gives up at kWaitLimitMs.
 */
#include "AppFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "AppStartup.h"
#include "NCommBox.h"
#include "NLanguage.h"
#include "StartupForms.h"
#include "TMainForm.h"
#include "TNPasswordForm.h"
#include "TScreenSettingForm.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Keys and texts go into the XML unescaped, so the entries given here must be free of markup
// characters such as & and <.
QByteArray languageFile(const QList<std::pair<const char*, const char*>>& items)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
    for (const auto& [key, text] : items)
        xml += QByteArray("  <Item name=\"") + key + "\">" + text + "</Item>\n";
    return xml + "</root>\n";
}

} // namespace

void writeLanguageFiles(const QString& appFolder)
{
    QDir(appFolder).mkpath(QStringLiteral("language"));
    writeFile(appFolder + "/language/English.dll",
              languageFile({{"mFile", "File"}, {"mSetting", "Settings"}, {"mNew", "New"}, {"program", "Program"},
                            {"text", "Text"}, {"screen", "screen"}, {"delete", "Delete"},
                            {"DeleteThisProgram", "Delete this program?"}, {"DeleteThisRegion", "Delete this region?"},
                            {"Open", "Open"}, {"Close", "Close"}, {"Ethernet", "Ethernet"}, {"Simplify", "Simple"},
                            {"PasswordError", "Wrong password"}, {"PasswordAuthentication", "Password"},
                            {"OK", "OK"}, {"Cancel", "Cancel"}, {"Deny", "Deny"}, {"Allow", "Allow"},
                            {"Black", "Black"}, {"White", "White"}, {"mSystemSetting", "System settings"},
                            {"TextProcessing", "Text"}, {"PleaseSelectAFile", "Please select a screen"},
                            {"FirstPage", "First page"}, {"LastPage", "Last page"}, {"AddRegion", "Add region"},
                            {"About", "About Velmora"}, {"Error", "Error"}, {"InitializeSuccess", "Ready"},
                            {"CodePageAtNextStart", "Code page %1 now, %2 from the next start"},
                            {"ScreenNotSavedClose", "Not saved. Close anyway? Save it elsewhere, such as %1."},
                            {"ScreenNotSavedExit", "Not saved. End anyway? Save it elsewhere, such as %1."}}));
    // Holds fewer keys than the English file: OK and Cancel, for example, have no entry here.
    writeFile(appFolder + "/language/SimplifiedChinese.dll",
              languageFile({{"mFile", "文件"}, {"mSetting", "设置"}, {"mNew", "新建"}, {"program", "节目"},
                            {"text", "字幕"}, {"screen", "屏幕"}, {"delete", "删除"}, {"Black", "黑色"},
                            {"White", "白色"}, {"mSystemSetting", "系统设置"}, {"TextProcessing", "文本处理"},
                            {"Deny", "禁止"}, {"Allow", "允许"}, {"PasswordError", "密码错误"}}));
}

void copyShippedLanguageFiles(const QString& sourceFolder, const QString& appFolder)
{
    QDir(appFolder).mkpath(QStringLiteral("language"));
    // QFile::copy does not replace an existing file, so one already in the language folder stays
    // as it is.
    for (int type = 0; type < NLanguage::LanguageCount; ++type)
        QFile::copy(sourceFolder + QLatin1Char('/') + NLanguage::FileName(type),
                    appFolder + QLatin1Char('/') + NLanguage::RelativePath(type));
}

void writeConfig(const QString& appFolder, int language, bool usePassword, const QStringList& openFiles)
{
    // The CommPort attribute is found again by its exact text in useSerialPort, so the port name
    // must stay the same in both.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n  <system language=\""
                     + QByteArray::number(language) + "\" UsePassword=\"" + (usePassword ? "true" : "false")
                     + "\" CommPort=\"ttyVelmoraNoSuchPort\"/>\n";
    for (const QString& f : openFiles)
        xml += "  <OpenFile>" + f.toUtf8() + "</OpenFile>\n";
    writeFile(appFolder + "/config.xml", xml + "</root>\n");
}

void useSerialPort(const QString& appFolder, const QString& port, int baudrate)
{
    QFile config(appFolder + "/config.xml");
    // A failed assertion leaves only this function; the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    QByteArray xml = config.readAll();
    config.close();
    // Port "ttyX" with baud rate 9600 gives CommPort="ttyX" Baudrate="9600"; with 0 the Baudrate
    // attribute is left out. The placeholder is gone after the first replacement, so a second call
    // on the same file changes nothing.
    QByteArray named = "CommPort=\"" + port.toUtf8() + "\"";
    if (baudrate != 0)
        named += " Baudrate=\"" + QByteArray::number(baudrate) + "\"";
    xml.replace("CommPort=\"ttyVelmoraNoSuchPort\"", named);
    writeFile(config.fileName(), xml);
}

bool waitFor(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, kWaitLimitMs);
}

bool shownBeside(const QRect& tip, const QRect& near)
{
    // The gap is at most 8 pixels. QRect edges are inclusive: with near.bottom() at 100 the tip's
    // top may be 101 to 108, and with near.top() at 80 the tip's bottom may be 72 to 79. A tip
    // that overlaps near vertically is neither below nor above.
    constexpr int Touching = 8;
    const bool across = tip.left() <= near.right() && tip.right() >= near.left();
    const bool below = tip.top() > near.bottom() && tip.top() <= near.bottom() + Touching;
    const bool above = tip.bottom() < near.top() && tip.bottom() >= near.top() - Touching;
    return across && (below || above);
}

QRect onScreen(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

bool runProgram(const QString& lockFolder, int limitMs)
{
    // Keeps the time-out apart from the exit code, so the result does not depend on what Run
    // returns. The timer fires only while an event loop runs; code that blocks without one is not
    // cut short.
    bool ranOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&ranOut] {
        ranOut = true;
        QCoreApplication::exit(1);
    });
    limit.start(limitMs);
    EXPECT_EQ(AppStartup::Run({}, lockFolder), 0);
    return !ranOut;
}

void acceptScreenSettings()
{
    onNextModal([](QWidget* dialog) {
        auto* form = qobject_cast<TScreenSettingForm*>(dialog);
        // Leaves only the action, not the test, and the click below is then skipped.
        ASSERT_NE(form, nullptr) << "expected the screen settings dialog";
        QTest::mouseClick(form->sBasicFinsh, Qt::LeftButton);
    });
}

bool openSerialLine(TMainForm& window, const QString& port)
{
    NCommBox& box = *window.CommBox();
    // The port and speed are set before the line is activated. Whether it opened is then polled,
    // not taken from SetActive.
    box.SetPortName(port);
    box.SetBaudrate(57600);
    box.SetActive(true);
    return waitFor([&] { return box.IsOpen(); });
}

void answerPassword(const QString& code, std::function<void()> after)
{
    // The code and the follow-up are captured by value, because the action runs after this
    // function has returned.
    onNextModal([code, after](QWidget* dialog) {
        auto* prompt = qobject_cast<TNPasswordForm*>(dialog);
        ASSERT_NE(prompt, nullptr) << "expected the password prompt";
        QTest::keyClicks(prompt->pwEdit, code);
        QTest::mouseClick(prompt->btnOK, Qt::LeftButton);
        // Calling an empty std::function throws, and empty is the default here.
        if (after)
            after();
    });
}

AppWindow::AppWindow(const QStringList& arguments, std::shared_ptr<const SerialPortList> serialPorts)
    : window(StartupForms::Create(arguments, std::move(serialPorts)))
{
}

AppWindow::~AppWindow()
{
    // A window still on screen is closed first, so that its close handling runs while the object
    // is whole; a hidden one is simply destroyed.
    if (window && window->isVisible())
        window->close();
}

void AppWindow::show()
{
    window->show();
    QTest::qWait(20);
}

void AppWindow::showCancellingNewScreen()
{
    // Shared: the action may outlive this call when the offer never comes.
    auto cancelled = std::make_shared<bool>(false);
    // Registered before the window is shown, since the offer comes out of the start-up that
    // showing sets off.
    onNextModal([cancelled](QWidget* dialog) {
        *cancelled = true;
        ASSERT_NE(qobject_cast<TScreenSettingForm*>(dialog), nullptr) << "expected the new screen's settings";
        qobject_cast<QDialog*>(dialog)->reject();
    });
    window->show();
    EXPECT_TRUE(waitFor([cancelled] { return *cancelled; })) << "the start-up offered no new screen";
}
