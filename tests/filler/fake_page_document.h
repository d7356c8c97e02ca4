#pragma once

#include "platform/page_document.h"

#include <QList>

// A page held in memory: it reports the elements it was given and records
// what it was asked to write, answering with a set outcome.
class FakePageDocument final : public Scrivolt::PageDocument
{
public:
    std::optional<QList<Scrivolt::PageElement>> elements;
    Scrivolt::AssignResult answer;

    int reads = 0;
    QStringList tagsAskedFor;
    QList<Scrivolt::PageAssignments> writes;

    void readElements(const QStringList &tags, ElementsCallback done) override
    {
        ++reads;
        tagsAskedFor = tags;
        done(elements);
    }

    void assignValues(const Scrivolt::PageAssignments &assignments, AssignCallback done) override
    {
        writes.append(assignments);
        done(answer);
    }
};
