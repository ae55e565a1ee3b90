#pragma once

#include "FormNotices.h"
#include "Netrova.h"

#include <QList>

#include <cstdint>
#include <functional>

class NLanguage;
class NqzFile;
class QtNetWindowHost;

// What the Ethernet settings dialog and the IP tool need of the program
// around them. The main window hands out its own objects; tests hand in
// theirs (a library instance of their own, recorded message boxes).
struct NetToolContext {
    explicit NetToolContext(const NLanguage& texts) : language(texts) {}

    const NLanguage& language;
    // Where the dialog registers for network replies; null hears none.
    QtNetWindowHost* netHost = nullptr;
    // How requests reach the network library.
    std::function<std::uint32_t(const NetPacket*)> poster = QZP_PostPacket;
    // The documents of the open screens, in their order.
    std::function<QList<NqzFile*>()> openScreens;
    // Message boxes.
    FormNotices notices;
};
