#include "platform/notices.h"

#include <QStringList>

namespace Scrivolt::Notices {

namespace {
struct State
{
    Sink sink;
    QStringList kept;
};

State &state()
{
    static State s;
    return s;
}
} // namespace

void post(const QString &message)
{
    State &s = state();
    if (s.sink)
        s.sink(message);
    else
        s.kept.append(message);
}

void setSink(Sink sink)
{
    State &s = state();
    s.sink = std::move(sink);
    if (!s.sink)
        return;
    const QStringList kept = std::exchange(s.kept, {});
    for (const QString &message : kept)
        s.sink(message);
}

} // namespace Scrivolt::Notices
