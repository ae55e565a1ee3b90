#pragma once

#include "WinColor.h"

#include <QString>
#include <QTime>

class QLabel;

// The status line of the device dialogs: the local time of day, " >>> " and
// the text, shown in the text's colour.
class StatusLine
{
public:
    // The time of day in the system's format, seconds included.
    static QString TimeText(const QTime& time);
    // "<time> >>> <text>".
    static QString Text(const QTime& time, const QString& text);
    // ">>> <time> <text>", the brightness dialog's order.
    static QString LeadingText(const QTime& time, const QString& text);

    // Shows `line` in `label` in `colour`; the text is never read as markup.
    static void Show(QLabel* label, const QString& line, WinColor colour);
};
