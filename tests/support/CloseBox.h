#pragma once

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

// Clicks the close box in the title bar of a document window, where the
// window's style draws it, as the user would: the window acts on the box the
// pointer moved onto, and a pointer already there does not move.
inline void clickCloseBox(QMdiSubWindow* window)
{
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = window->windowFlags();
    option.titleBarState = int(window->windowState());
    option.text = window->windowTitle();
    QStyle* style = window->style();
    // The frame a document window draws around its title bar, as it lays it out.
    const int border = style->styleHint(QStyle::SH_TitleBar_NoBorder, &option, window) ? 0 : 4;
    const int height = style->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
    option.rect = QRect(border, border, window->width() - 2 * border, height);
    const QPoint box =
        style->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, window).center();
    QTest::mouseMove(window, window->rect().center());
    QTest::mouseMove(window, box);
    QTest::mouseClick(window, Qt::LeftButton, {}, box);
}
