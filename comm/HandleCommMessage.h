#pragma once

#include "WinColor.h"

#include <QString>

#include <cstdint>
#include <functional>

class NLanguage;
class QEvent;
class QIODevice;

// A reply text for the user. `data` is a copy of the reply data for a
// parameter read-back (command 4) and a scan answer (command 17), open for
// reading at position 0 and valid only during the call; otherwise null.
using NetLogEvent = std::function<void(const QString& text, WinColor colour, QIODevice* data)>;
// Flag 0: `value` is the new maximum; flag 1: `value` is the position.
using NetProgressEvent = std::function<void(int value, int flag)>;

// Turns the network library's messages 2024 (error code) and 2025 (reply)
// into a text, a colour and progress. Any other message is ignored, so a
// window can call this first for every message it receives.
void HandleCommMessage(const NLanguage& language, std::uint32_t message, std::uintptr_t wParam,
                       const NetLogEvent& log, const NetProgressEvent& progress = {});

// The same for a NetMessageEvent; other events are ignored. True when the
// event was one of the library's messages.
bool HandleCommMessage(const NLanguage& language, const QEvent* event,
                       const NetLogEvent& log, const NetProgressEvent& progress = {});
