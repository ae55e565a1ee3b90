#pragma once

#include <QDateTime>

#include <functional>

class NCommBox;
class NLanguage;
class NqzFile;
class QtNetWindowHost;

// What a device dialog needs of the program around it. The main window hands
// out its own objects; tests hand in theirs.
struct DeviceDialogContext {
    DeviceDialogContext(NCommBox& box, const NLanguage& texts) : commBox(box), language(texts) {}

    NCommBox& commBox;
    const NLanguage& language;
    // Where the dialog registers for network replies; null sends none.
    QtNetWindowHost* netHost = nullptr;
    // The current screen's document, or null.
    std::function<NqzFile*()> currentScreen;
    // The PC's clock.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // Whether the service marker file exists.
    std::function<bool()> markerPresent = [] { return false; };
};
