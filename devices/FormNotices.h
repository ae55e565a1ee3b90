#pragma once

#include <QString>

#include <functional>

class QWidget;

// How a form of this folder tells the user something outside itself: the
// main window's pop-up tip and its message boxes. The main window hands in
// its own; tests hand in recorders, so no modal box ever blocks them.
struct FormNotices {
    // A pop-up tip beside `near`, the widget it is about.
    std::function<void(const QString& text, const QWidget& near)> tip;
    // A message box with an OK button; `error` picks the error icon.
    std::function<void(QWidget* parent, const QString& caption, const QString& text, bool error)> message;
};
