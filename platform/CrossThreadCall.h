#pragma once

#include "CrossThreadEvent.h"

#include <functional>

// A call one thread hands to an object of another thread, to run there after
// everything posted to that thread before it. It stands in for a queued
// invokeMethod or a queued signal between our own threads: Qt would copy the
// call and its values on the sending thread and hand them over under a lock
// a thread checker cannot see, so a race on a value sent would go unreported
// or, set aside, hide every race near it. Here the call travels in a
// CrossThreadEvent, whose hand-over the checker sees.
//
// The receiver runs the calls from its event handler:
//     bool event(QEvent* e) override { return CrossThreadCall::Run(e) || QObject::event(e); }
// A call posted to an object that is deleted before its thread serves it is
// dropped with the object's other posted events.
class CrossThreadCall
{
public:
    static void Post(QObject* receiver, std::function<void()> call);

    // Runs `event` when it is a posted call; false for any other event.
    static bool Run(QEvent* event);
};
