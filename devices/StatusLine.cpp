/*
 * Joins a time of day and a text into a status line and shows such a line in a label in a given
 * colour.
 */
#include "StatusLine.h"

#include <QLabel>
#include <QLocale>
#include <QPalette>

QString StatusLine::TimeText(const QTime& time)
{
    // The long format is the one with seconds; its time-zone part is no
    // time of day.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // "HH:mm:ss t" becomes "HH:mm:ss " here, and trimming takes the space left over.
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(time, format.trimmed());
}

QString StatusLine::Text(const QTime& time, const QString& text)
{
    return TimeText(time) + QStringLiteral(" >>> ") + text;
}

QString StatusLine::LeadingText(const QTime& time, const QString& text)
{
    return QStringLiteral(">>> ") + TimeText(time) + QLatin1Char(' ') + text;
}

void StatusLine::Show(QLabel* label, const QString& line, WinColor colour)
{
    // By default a label guesses the format from its content, so a "<b>" in a reply would vanish.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour.toQColor());
    label->setPalette(palette);
    label->setText(line);
}
