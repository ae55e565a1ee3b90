#pragma once

// What the parameter panel tests share: the main window as the panels and
// editor objects see it, and real clicks and typing on the panels' widgets.
// The test target defines VELMORA_LANGUAGE_SOURCE_DIR.

#include "NControl.h"
#include "NDispData.h"
#include "NEditorHost.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "RichTextReport.h"
#include "TG_NWindow.h"
#include "TempAppFolder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// The main window with the real language files and the real renderer, its
// panels hosted in a bottom area of their own. Each test host says which
// panels it makes.
class PanelTestHost : public NEditorHost
{
public:
    PanelTestHost() : renderer(report)
    {
        settings = std::make_unique<NSetting>(home.path() + QLatin1Char('/'));
        settings->language = NLanguage::English;
        language = std::make_unique<NLanguage>(NLanguage::English);
        language->LoadFile(LanguageFile(NLanguage::English));
        area.resize(1200, 500);
        area.show();
        bottom.resize(1100, 220);
        new QVBoxLayout(&bottom);
        bottom.show();
    }

    static QString LanguageFile(NLanguage::NLangType type)
    {
        return QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR "/") + NLanguage::FileName(type);
    }

    void ShowTip(const QString& text) override { tips.append(text); }
    void ShowTipNear(const QString& text, const QRect&) override { tips.append(text); }
    void ShowError(const QString& text) override { errors.append(text); }
    // No test here expects a question: it is recorded with the errors.
    bool Confirm(const QString& text) override
    {
        errors.append(text);
        return true;
    }
    void SetParamFrame(QWidget* frame) override
    {
        if (frame == hosted)
            return;
        if (hosted) {
            hosted->hide();
            hosted->setParent(nullptr);
        }
        hosted = frame;
        if (!frame)
            return;
        frame->setParent(&bottom);
        bottom.layout()->addWidget(frame);
        frame->show();
        if (refresh)
            refresh();
    }
    void SetLanguageRefresh(std::function<void()> routine) override { refresh = std::move(routine); }
    bool Busy() const override { return busy; }
    void SetBusy(bool value) override { busy = value; }
    NSetting& Settings() override { return *settings; }
    const NLanguage& Language() const override { return *language; }
    NDispData& Renderer() override { return renderer; }
    bool ExecScreenSettings(NFile& file) override
    {
        if (editScreen)
            editScreen(file);
        return true;
    }
    void AddScreenWindow(TG_NWindow& window) override
    {
        area.addSubWindow(&window);
        window.show();
    }

    // Switches to `type` as the main window does, then re-translates.
    void SwitchLanguage(NLanguage::NLangType type)
    {
        ASSERT_TRUE(language->LoadFile(LanguageFile(type)));
        settings->language = type;
        if (refresh)
            refresh();
    }

    TempAppFolder home;
    std::unique_ptr<NSetting> settings;
    std::unique_ptr<NLanguage> language;
    RichTextReport report;
    NDispData renderer;
    QMdiArea area;
    QWidget bottom;
    QWidget* hosted = nullptr;
    std::function<void()> refresh;
    std::function<void(NFile&)> editScreen;
    QStringList tips;
    QStringList errors;
    bool busy = false;
};

// How a failed choice names the list: its object name, or else its first
// entry, which is what a reader of the test sees of it.
inline std::string ListName(const QComboBox* box)
{
    if (!box->objectName().isEmpty())
        return box->objectName().toStdString();
    return "the unnamed list starting with \"" + box->itemText(0).toStdString() + "\"";
}

// A real click on entry `index` of a combo box's drop-down list. Fails, naming
// the list and the entry, when the entry cannot be clicked or the list does
// not take the click, so the test stops at the click and not at a later check
// of what the click should have done:
//     ASSERT_TRUE(Choose(box, 2));
[[nodiscard]] inline ::testing::AssertionResult Choose(QComboBox* box, int index)
{
    const std::string list = ListName(box);
    if (index < 0 || index >= box->count())
        return ::testing::AssertionFailure() << "entry " << index << " is not in " << list << ", which has "
                                             << box->count() << " entries";
    const std::string entry =
        "entry " + std::to_string(index) + " (\"" + box->itemText(index).toStdString() + "\") of " + list;
    if (!box->isVisible() || !box->isEnabled())
        return ::testing::AssertionFailure() << entry << " cannot be chosen: the list is "
                                             << (box->isVisible() ? "disabled" : "hidden");
    QSignalSpy taken(box, &QComboBox::activated);
    box->showPopup();
    QAbstractItemView* view = box->view();
    if (!QTest::qWaitForWindowExposed(view->window()))
        return ::testing::AssertionFailure() << entry << ": the drop-down list never showed";
    const QModelIndex item = view->model()->index(index, box->modelColumn());
    // An entry can be laid out wider than the list shows it, the more so on a
    // busy machine, where the list may not yet have its final width: the
    // middle of the entry can then lie outside the list. A user clicks the
    // part that shows.
    const auto shown = [&] {
        view->scrollTo(item);
        return view->visualRect(item).intersected(view->viewport()->rect());
    };
    if (!QTest::qWaitFor([&] { return !shown().isEmpty(); }, 5000)) {
        box->hidePopup();
        return ::testing::AssertionFailure() << entry << " never showed in the drop-down list";
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, shown().center());
    // The list is taken as closed once it is hidden: a click on the next list
    // must not land on this one while it fades out.
    const bool closed = QTest::qWaitFor([&] { return !view->window()->isVisible(); }, 5000);
    if (taken.isEmpty() || taken.last().at(0).toInt() != index) {
        if (!closed)
            box->hidePopup();
        return ::testing::AssertionFailure() << "the click on " << entry << " was not taken: the list "
                                             << (taken.isEmpty() ? "chose nothing"
                                                                 : "chose entry " + taken.last().at(0).toString().toStdString())
                                             << " and shows entry " << box->currentIndex();
    }
    if (!closed)
        return ::testing::AssertionFailure() << "the click on " << entry << " left the drop-down list open";
    return ::testing::AssertionSuccess();
}

// A real click on a button, near its left edge (where a drop-down button
// has its caption, not its arrow).
inline void Click(QAbstractButton* button)
{
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// Replaces an edit's text by typing, as the user does.
inline void Retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}
