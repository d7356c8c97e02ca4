#include "filler/page_filler.h"

#include "filler/field_rules.h"
#include "profiles/article_profile.h"

#include <QSet>

namespace Scrivolt {

namespace {

bool hasAnyValue(const ArticleProfile &profile)
{
    for (int number = 1; number <= ProfileFieldCount; ++number) {
        if (!profile.field(number).isEmpty())
            return true;
    }
    return false;
}

// Decides every element's field in one go: the page is asked once for its
// elements and once to take the values, never once per element. A field
// without a value is no reason to touch a box.
PageAssignments planAssignments(const QList<PageElement> &elements, const ArticleProfile &profile)
{
    QSet<int> secretFields;
    for (const FieldRule &rule : FieldRuleTable) {
        if (rule.passwordBoxesOnly)
            secretFields.insert(rule.field);
    }

    PageAssignments plan;
    const QStringList &tags = fillableTags();
    for (qsizetype index = 0; index < elements.size(); ++index) {
        const PageElement &element = elements.at(index);
        if (!tags.contains(element.tag))
            continue;
        const int field = fieldForElement(element.name, element.passwordBox);
        if (field == 0 || profile.field(field).isEmpty())
            continue;
        plan.items.append({index, field});
        if (!plan.values.contains(field)) {
            plan.values.insert(field, profile.field(field));
            if (secretFields.contains(field))
                plan.passwordBoxesOnly.append(field);
        }
    }
    return plan;
}

void finish(const FillCallback &done, FillResult::Outcome outcome, int written = 0,
            QStringList editors = {})
{
    if (done)
        done(FillResult{outcome, written, std::move(editors)});
}

} // namespace

void FillPage(std::shared_ptr<PageDocument> document, FillCallback done, ReadScope scope)
{
    if (!document) {
        finish(done, FillResult::Outcome::NoDocument);
        return;
    }
    if (!hasAnyValue(CurrentProfile)) {
        finish(done, FillResult::Outcome::Filled);
        return;
    }
    PageDocument &page = *document;
    page.readElements(fillableTags(), scope, [document, done](std::optional<PageContent> content) {
        if (!content) {
            finish(done, FillResult::Outcome::NoDocument);
            return;
        }
        // The profile is read now rather than when the run started, so a page
        // never receives values of a profile the user has since left.
        const PageAssignments plan = planAssignments(content->elements, CurrentProfile);
        if (plan.items.isEmpty()) {
            finish(done, FillResult::Outcome::Filled, 0, content->editors);
            return;
        }
        document->assignValues(plan, [done, editors = content->editors](AssignResult result) {
            const QStringList all = editors + result.editors;
            switch (result.outcome) {
            case AssignResult::Outcome::Completed:
                finish(done, FillResult::Outcome::Filled, result.written, all);
                break;
            case AssignResult::Outcome::Refused:
                finish(done, FillResult::Outcome::Refused, result.written, all);
                break;
            case AssignResult::Outcome::PageChanged:
                finish(done, FillResult::Outcome::PageChanged, result.written, all);
                break;
            }
        });
    });
}

} // namespace Scrivolt
