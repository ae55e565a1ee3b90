/*
 * Carries a std::function to the receiver's thread inside a CrossThreadEvent, where Run() unpacks
 * and calls it.
 */
#include "CrossThreadCall.h"

namespace {
using CallEvent = CrossThreadEvent<std::function<void()>>;
}

void CrossThreadCall::Post(QObject* receiver, std::function<void()> call)
{
    CallEvent::Post(receiver, std::move(call));
}

bool CrossThreadCall::Run(QEvent* event)
{
    std::function<void()>* call = CallEvent::Received(event);
    if (!call)
        return false;
    (*call)();
    return true;
}
