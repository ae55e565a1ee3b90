#include "CaptionRoom.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// The width at which `box` shows its longest entry whole: measured by the
// advance of the text, which is what the box elides by, where the box's own
// size hint takes the narrower ink of the glyphs.
int WidestEntryWidth(const QComboBox* box)
{
    const QFontMetrics metrics(box->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i) {
        const int icon = box->itemIcon(i).isNull() ? 0 : box->iconSize().width() + 4;
        widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)) + icon);
    }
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

void FitListsNow(QWidget* form)
{
    for (QComboBox* box : form->findChildren<QComboBox*>()) {
        // Its style and font are settled once it is polished.
        box->ensurePolished();
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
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
