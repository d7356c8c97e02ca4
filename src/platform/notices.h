#pragma once

#include <QString>

#include <functional>

// Non-blocking notices for the user: things Scrivolt wants to say without
// stopping anyone (a missing catalogue, links left out, a key kept in a file).
// The main window shows them in its status line; until it has said where
// they go, they are kept and handed over when it does.
namespace Scrivolt::Notices {

using Sink = std::function<void(const QString &message)>;

void post(const QString &message);
// Sets where notices go and hands over the ones kept so far. An empty sink
// makes notices be kept again.
void setSink(Sink sink);

} // namespace Scrivolt::Notices
