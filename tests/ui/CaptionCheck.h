#pragma once

#include <QString>
#include <QStringList>

class QTableView;
class QWidget;

// Walks a shown form and measures every text it shows against the room its
// widget gives it: single-line captions, button and group titles and every
// entry of a combo box by the font metrics of the widget's own font, and
// word-wrapped labels by the height they need at their width, the columns of
// grids by their headings and values, and a window's title by the room a
// title bar needs. Pages of tab and stacked widgets are walked one after the
// other. Within an area that is given, it also looks at where things are:
// every group box and every field it shows lies wholly inside it. A group
// box's title counts by the ink of its glyphs where the style draws them, in
// left-to-right and right-to-left forms alike.
class CaptionCheck
{
public:
    // Checks `form` (shown) under the name `formName`; a cramped text adds
    // one line to Problems().
    void Walk(QWidget* form, const QString& formName);

    // Leaves out the widgets named `objectName` (texts that are not captions,
    // or a window whose size its contents fix, not its title).
    void Skip(const QString& objectName) { m_skipped << objectName; }

    // From now on each group box (its frame, the bottom line included) and
    // each field walked inside `area` must lie wholly within every parent up
    // to `area` and within `area` itself, which would otherwise cut it off.
    void Within(QWidget* area) { m_area = area; }

    // Lets queued layout requests run until the sizes have passed up through
    // every level (page, panel, splitter, window), each of which asks the
    // next with an event of its own.
    static void Settle();

    const QStringList& Walked() const { return m_walked; }
    const QStringList& Problems() const { return m_problems; }
    int Checked() const { return m_checked; }

private:
    void WalkChildren(QWidget* widget, QWidget* form);
    void Check(QWidget* widget);
    void CheckPlace(QWidget* widget);
    void CheckTitle(QWidget* window);
    void CheckColumns(QTableView* grid);
    void Need(QWidget* widget, const QString& text, int needed, int available, const char* what);

    QString m_formName;
    QStringList m_skipped;
    QWidget* m_area = nullptr;
    QStringList m_walked;
    QStringList m_problems;
    int m_checked = 0;
};
