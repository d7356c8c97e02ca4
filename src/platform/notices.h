#pragma once

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

// Non-blocking notices for the user: things Scrivolt wants to say without
// stopping anyone (a missing catalogue, links left out, a key kept in a file).
// The main window shows them in its status line; until it has said where
// they go, they are kept and handed over when it does.
namespace Scrivolt::Notices {

// `detail` is for whoever wants to know more (the raw reason a system
// component gave); the message itself must read well without it.
using Sink = std::function<void(const QString &message, const QString &detail)>;

void post(const QString &message, const QString &detail = {});
// Sets where notices go and hands over the ones kept so far. An empty sink
// makes notices be kept again.
void setSink(Sink sink);

// For a sink that wants the message alone.
template<typename MessageSink>
requires std::is_invocable_v<MessageSink, const QString &>
void setSink(MessageSink sink)
{
    setSink(Sink([sink = std::move(sink)](const QString &message, const QString &) mutable {
        sink(message);
    }));
}

} // namespace Scrivolt::Notices
