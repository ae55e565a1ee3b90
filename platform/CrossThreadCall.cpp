#include "CrossThreadCall.h"

CrossThreadCall::CrossThreadCall(std::function<void()> call) : CrossThreadEvent(EventType()), m_call(std::move(call)) {}

QEvent::Type CrossThreadCall::EventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void CrossThreadCall::Post(QObject* receiver, std::function<void()> call)
{
    CrossThreadEvent::Post(receiver, new CrossThreadCall(std::move(call)));
}

bool CrossThreadCall::Run(QEvent* event)
{
    if (event->type() != EventType())
        return false;
    auto* call = static_cast<CrossThreadCall*>(event);
    call->Receive();
    call->m_call();
    return true;
}
