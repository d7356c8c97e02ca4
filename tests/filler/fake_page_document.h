#pragma once

#include "filler/page_document.h"

#include <QList>

#include <functional>
#include <utility>

// A page held in memory: it reports the elements it was given and records
// what it was asked to do, answering with set outcomes, at once or when the
// test releases the answers.
class FakePageDocument final : public Scrivolt::PageDocument
{
public:
    // What a whole-page read finds.
    std::optional<QList<Scrivolt::PageElement>> elements;
    // What the next read of changes finds (taken by it): late content.
    QList<Scrivolt::PageElement> lateElements;
    int lateEditors = 0;
    // What the checks of editors find, one answer each, then nothing.
    QList<Scrivolt::EditorCheck> editorChecks;
    // How writes end; when unset, every item is written.
    std::optional<Scrivolt::AssignResult> answer;
    // Answers wait in `held` until the test calls release().
    bool holdAnswers = false;

    int reads = 0;
    QStringList tagsAskedFor;
    QList<Scrivolt::ReadScope> scopes;
    QList<Scrivolt::PageAssignments> writes;
    int stops = 0;
    int undos = 0;

    void readElements(const QStringList &tags, Scrivolt::ReadScope scope,
                      ElementsCallback done) override
    {
        ++reads;
        tagsAskedFor = tags;
        scopes.append(scope);
        std::optional<Scrivolt::PageContent> content;
        if (scope != Scrivolt::ReadScope::ChangesOnly) {
            if (elements)
                content = Scrivolt::PageContent{*elements, {}, {}};
        } else {
            content = Scrivolt::PageContent{std::exchange(lateElements, {}),
                                            std::exchange(lateEditors, 0), {}};
        }
        answerWith([done, content] { done(content); });
    }

    void assignValues(const Scrivolt::PageAssignments &assignments, AssignCallback done) override
    {
        writes.append(assignments);
        const Scrivolt::AssignResult result = answer.value_or(Scrivolt::AssignResult{
            Scrivolt::AssignResult::Outcome::Completed, int(assignments.items.size()), {}, {}});
        answerWith([done, result] { done(result); });
    }

    void checkEditors(EditorCheckCallback done) override
    {
        const Scrivolt::EditorCheck check =
            editorChecks.isEmpty() ? Scrivolt::EditorCheck() : editorChecks.takeFirst();
        answerWith([done, check] { done(check); });
    }

    void stopWatching() override { ++stops; }

    void undoFill(UndoCallback done) override
    {
        ++undos;
        answerWith([done] { done(0); });
    }

    void release()
    {
        while (!held.isEmpty())
            held.takeFirst()();
    }

private:
    void answerWith(std::function<void()> reply)
    {
        if (holdAnswers)
            held.append(std::move(reply));
        else
            reply();
    }

    QList<std::function<void()>> held;
};
