/*
 * Hands a notice to the sink at once, or queues it in state shared by the whole process while no
 * sink is set.
 */
#include "platform/notices.h"

#include <QList>
#include <QString>

#include <utility>

namespace Scrivolt::Notices {

namespace {
struct State
{
    Sink sink;
    QList<std::pair<QString, QString>> kept;
};

State &state()
{
    static State s;
    return s;
}
} // namespace

void post(const QString &message, const QString &detail)
{
    State &s = state();
    if (s.sink)
        s.sink(message, detail);
    else
        s.kept.append({message, detail});
}

void setSink(Sink sink)
{
    State &s = state();
    s.sink = std::move(sink);
    if (!s.sink)
        return;
    // The queue is emptied before delivery, so a later setSink() does not hand over the same
    // notices again.
    const auto kept = std::exchange(s.kept, {});
    for (const auto &[message, detail] : kept)
        s.sink(message, detail);
}

} // namespace Scrivolt::Notices
