#pragma once

#include "platform/notices.h"

// Notices that nobody shows are kept until someone does; a fuzzer running
// millions of inputs drops them instead.
inline void dropNotices()
{
    static const bool dropped = [] {
        Scrivolt::Notices::setSink([](const QString &) {});
        return true;
    }();
    (void)dropped;
}
