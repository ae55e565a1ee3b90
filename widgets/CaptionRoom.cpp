#include "CaptionRoom.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QLayout>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// The advances of texts measured in one font. Forms repeat their lists (the
// font sizes of every panel with text), and the lists are measured again
// after each language switch, so each text is measured once per font.
// Main thread only.
class Advances
{
public:
    explicit Advances(const QFont& font) : m_metrics(font), m_known(measured[font.key()]) {}

    int of(const QString& text)
    {
        const auto known = m_known.constFind(text);
        if (known != m_known.constEnd())
            return *known;
        const int advance = m_metrics.horizontalAdvance(text);
        m_known.insert(text, advance);
        return advance;
    }

private:
    static inline QHash<QString, QHash<QString, int>> measured;
    QFontMetrics m_metrics;
    QHash<QString, int>& m_known;
};

// The width at which `box` shows its longest entry whole: measured by the
// advance of the text, which is what the box elides by, where the box's own
// size hint takes the narrower ink of the glyphs.
int WidestEntryWidth(const QComboBox* box)
{
    const QFont font = box->font();
    Advances advances(font);
    int widest = 0;
    for (int i = 0; i < box->count(); ++i) {
        const int icon = box->itemIcon(i).isNull() ? 0 : box->iconSize().width() + 4;
        widest = std::max(widest, advances.of(box->itemText(i)) + icon);
    }
    const QFontMetrics metrics(font);
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    // The text is drawn one pixel in from each side of its field.
    const QSize contents(widest + 2, metrics.height());
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, box).width();
}

void FitList(QComboBox* box)
{
    box->setMinimumWidth(WidestEntryWidth(box));
}

// A list longer than this costs more to measure twice more, as its own size
// hints do, than to build its drop-down list early.
constexpr int LongList = 20;

// The window icon and three window buttons of a title bar, with the gaps a
// window manager leaves around them; a generous figure, as themes differ.
constexpr int TitleBarButtonsRoom = 4 * 32 + 24;

// Watches one dialog: the layout sets the window's least width whenever it
// runs, and the title's need is laid on top of it afterwards.
class TitleRoomKeeper : public QObject
{
public:
    explicit TitleRoomKeeper(QWidget* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Before the first show the window is still to take its size hint;
        // a least width set then would keep it from doing so.
        if (watched == m_window && m_window->isVisible()) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::LayoutRequest:
            case QEvent::WindowTitleChange:
            case QEvent::FontChange:
                Apply();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    void Apply()
    {
        const int contents = ContentsWidth();
        const int least = std::max(contents, CaptionRoom::TitleWidth(m_window->windowTitle()));
        // A fixed-size form is fixed to its contents; the title may widen it.
        if (m_window->maximumWidth() < least)
            m_window->setMaximumWidth(least);
        if (m_window->minimumWidth() != least)
            m_window->setMinimumWidth(least);
        if (m_window->width() < least)
            m_window->resize(least, m_window->height());
    }

    // The least width the contents ask for: a fixed-size layout fixes the
    // window to its size hint; a window without a layout sets its own.
    int ContentsWidth() const
    {
        const QLayout* layout = m_window->layout();
        if (!layout)
            return m_window->minimumWidth();
        return layout->sizeConstraint() == QLayout::SetFixedSize ? layout->totalSizeHint().width()
                                                                  : layout->totalMinimumSize().width();
    }

    QWidget* m_window;
};

void FitListsNow(QWidget* form)
{
    for (QComboBox* box : form->findChildren<QComboBox*>()) {
        // Its style and font are settled once it is polished.
        box->ensurePolished();
        // The least width follows the entries, not the box's size policy:
        // asking a box to adjust to its contents builds its drop-down list
        // there and then, which for every box of every form is a good part of
        // the start-up. A long list is the exception: its own size hints
        // would measure every entry twice more, so it sizes itself by its
        // icon alone and takes its room from the least width set here.
        if (box->count() > LongList)
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        FitList(box);
        QAbstractItemModel* entries = box->model();
        const auto refit = [box] { FitList(box); };
        QObject::connect(entries, &QAbstractItemModel::rowsInserted, box, refit);
        QObject::connect(entries, &QAbstractItemModel::rowsRemoved, box, refit);
        QObject::connect(entries, &QAbstractItemModel::modelReset, box, refit);
        QObject::connect(entries, &QAbstractItemModel::dataChanged, box, refit);
    }
}

// A form is polished on its way to being shown the first time, before its
// layout works out its size: the lists are fitted then, and only once.
class FitAtFirstPolish : public QObject
{
public:
    explicit FitAtFirstPolish(QWidget* form) : QObject(form), m_form(form) { form->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_form && event->type() == QEvent::Polish) {
            m_form->removeEventFilter(this);
            FitListsNow(m_form);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_form;
};

} // namespace

void CaptionRoom::FitLists(QWidget* form)
{
    if (form->testAttribute(Qt::WA_WState_Polished))
        FitListsNow(form);
    else
        new FitAtFirstPolish(form);
}

void CaptionRoom::WidthFloor(QGridLayout* grid, int width)
{
    const QMargins margins = grid->contentsMargins();
    // An empty item across every column of the first row.
    grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Minimum),
                  0, 0, 1, -1);
}

void CaptionRoom::RefreshPages(QWidget* form)
{
    for (QStackedWidget* pages : form->findChildren<QStackedWidget*>())
        pages->updateGeometry();
}

int CaptionRoom::TitleWidth(const QString& title)
{
    return QFontMetrics(QApplication::font()).horizontalAdvance(title) + TitleBarButtonsRoom;
}

void CaptionRoom::EveryCaption(QAbstractButton* button, const QStringList& captions)
{
    // The button's own measure, icon and style margins included, of each.
    const QString shown = button->text();
    int widest = 0;
    for (const QString& caption : captions) {
        button->setText(caption);
        widest = std::max(widest, button->sizeHint().width());
    }
    button->setText(shown);
    button->setMinimumWidth(widest);
}

void CaptionRoom::TitleRoom(QWidget* window)
{
    new TitleRoomKeeper(window);
}

void CaptionRoom::ShowsWhole(QAbstractScrollArea* view, const QString& sample, const QFont& font)
{
    const int frame = 2 * view->frameWidth();
    const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    // A few pixels for the item or document margin inside the view.
    constexpr int inner = 8;
    view->setMinimumWidth(QFontMetrics(font).horizontalAdvance(sample) + frame + scrollBar + inner);
}
