#include "filler/page_fill_session.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace Scrivolt {

PageFillSession::PageFillSession(DocumentSource source, QObject *parent)
    : QObject(parent), m_source(std::move(source))
{
    m_checks.setInterval(CheckInterval);
    connect(&m_checks, &QTimer::timeout, this, &PageFillSession::checkForNewContent);
    m_editorChecks.setSingleShot(true);
    m_editorChecks.setInterval(EditorCheckInterval);
    connect(&m_editorChecks, &QTimer::timeout, this, &PageFillSession::checkEditors);
}

PageFillSession::~PageFillSession()
{
    endWatch();
}

void PageFillSession::setWatchTimes(std::chrono::milliseconds watchTime,
                                    std::chrono::milliseconds interval)
{
    m_watchTime = watchTime;
    m_interval = interval;
    m_checks.setInterval(interval);
}

void PageFillSession::pageLoading()
{
    ++m_era;
    m_busy = false;
    m_awaitingParse = true;
    m_filledWhenParsed = false;
    m_loadEndedInFill = false;
    m_checks.stop();
    m_editorChecks.stop();
    // The page is on its way out; whatever it still watches dies with it.
    m_document.reset();
    clearReport();
    setUndoAvailable(false);
}

void PageFillSession::pageLoaded(bool ok)
{
    // A load that failed still shows a page (an error page, or what had
    // arrived), and the filler treats every page alike.
    Q_UNUSED(ok);
    m_awaitingParse = false;
    if (std::exchange(m_filledWhenParsed, false) && m_document && m_busy) {
        // Filled as its document was parsed, and that fill is still under
        // way: the load's own fill follows it.
        m_loadEndedInFill = true;
        return;
    }
    // A page load filled as its document was parsed, or a second completion
    // without a navigation in between: the boxes reported already are not
    // again, what came since is filled, and the report goes on.
    if (!m_document) {
        m_document = m_source ? m_source() : nullptr;
        if (!m_document)
            return;
    }
    ++m_era;
    m_busy = false;
    m_watchEnd = std::chrono::steady_clock::now() + m_watchTime;
    fill(ReadScope::WholePageAndWatch);
}

void PageFillSession::pageParsed()
{
    // Only the first parse after a navigation's start: the page is filled
    // once per load, and at the load's end if it had no parse to go by.
    if (!std::exchange(m_awaitingParse, false) || m_document)
        return;
    m_document = m_source ? m_source() : nullptr;
    if (!m_document)
        return;
    m_filledWhenParsed = true;
    ++m_era;
    m_busy = false;
    m_watchEnd = std::chrono::steady_clock::now() + m_watchTime;
    fill(ReadScope::WholePageAndWatch);
}

void PageFillSession::fill(ReadScope scope)
{
    m_busy = true;
    const quint64 era = m_era;
    const bool firstFill = scope != ReadScope::ChangesOnly;
    fillPage(
        m_document,
        [session = QPointer<PageFillSession>(this), era, firstFill](const FillResult &result) {
            if (!session || session->m_era != era)
                return;
            session->m_busy = false;
            session->take(result, firstFill);
        },
        scope);
}

void PageFillSession::take(const FillResult &result, bool firstFill)
{
    // An editor counts as filled only once the page has read it back.
    const bool wrote = result.written > 0 || result.editorsChecking > 0;
    m_report.boxes += result.written;
    m_report.remembered += result.remembered;
    m_report.editorsNotFilled += result.editorsNotFilled;
    bool leftMore = false;
    for (const QString &destination : result.formsLeft) {
        if (!m_report.formsLeft.contains(destination)) {
            m_report.formsLeft.append(destination);
            leftMore = true;
        }
    }
    if (firstFill || result.written > 0 || !result.editorsNotFilled.isEmpty() || leftMore)
        Q_EMIT fillReported(m_report);
    if (wrote)
        setUndoAvailable(true);
    if (result.editorsChecking > 0)
        checkEditorsSoon();
    if (firstFill) {
        if (result.outcome != FillResult::Outcome::NoDocument &&
            result.outcome != FillResult::Outcome::PageChanged)
            m_checks.start(m_interval);
        if (std::exchange(m_loadEndedInFill, false)) {
            // The load ended while the document was filled as it had been
            // parsed: the load's own fill, which finds only what the rest
            // of the load added.
            m_watchEnd = std::chrono::steady_clock::now() + m_watchTime;
            fill(ReadScope::WholePageAndWatch);
        }
    } else if (m_checks.isActive()) {
        // A page that is still building its forms is asked again soon.
        const auto longest = std::max(m_interval, LongestCheckInterval);
        m_checks.setInterval(wrote ? m_interval
                                   : std::min(m_checks.intervalAsDuration() * 2, longest));
    }
}

void PageFillSession::checkForNewContent()
{
    if (m_busy || !m_document)
        return;
    if (std::chrono::steady_clock::now() >= m_watchEnd) {
        endWatch();
        return;
    }
    fill(ReadScope::ChangesOnly);
}

void PageFillSession::checkEditorsSoon()
{
    m_editorChecksLeft = MostEditorChecks;
    if (!m_editorChecks.isActive())
        m_editorChecks.start();
}

void PageFillSession::checkEditors()
{
    if (!m_document)
        return;
    const quint64 era = m_era;
    m_document->checkEditors(
        [session = QPointer<PageFillSession>(this), era](const EditorCheck &check) {
            if (!session || session->m_era != era)
                return;
            FillReport &report = session->m_report;
            report.editors += check.filled;
            report.boxes = std::max(0, report.boxes - check.boxesTaken);
            report.remembered = std::min(report.remembered, report.boxes);
            // An editor that could not be filled at first and has taken the
            // text since is no longer one to fill by hand.
            for (const QString &name : check.filled)
                report.editorsNotFilled.removeOne(name);
            for (const QString &name : check.notFilled) {
                if (!report.editorsNotFilled.contains(name))
                    report.editorsNotFilled.append(name);
            }
            if (!check.filled.isEmpty() || !check.notFilled.isEmpty())
                Q_EMIT session->fillReported(report);
            if (check.pending > 0 && --session->m_editorChecksLeft > 0)
                session->m_editorChecks.start();
        });
}

void PageFillSession::endWatch()
{
    if (!m_checks.isActive())
        return;
    m_checks.stop();
    if (m_document)
        m_document->stopWatching();
}

void PageFillSession::undoFill()
{
    if (!m_undoAvailable || !m_document)
        return;
    endWatch();
    m_editorChecks.stop();
    ++m_era;
    m_busy = false;
    const quint64 era = m_era;
    m_document->undoFill([session = QPointer<PageFillSession>(this), era](int restored) {
        if (session && session->m_era == era)
            Q_EMIT session->fillUndone(restored);
    });
    clearReport();
    setUndoAvailable(false);
}

void PageFillSession::fillAgain()
{
    if (!m_document)
        return;
    endWatch();
    m_editorChecks.stop();
    ++m_era;
    m_busy = false;
    const quint64 era = m_era;
    const auto fillNow = [session = QPointer<PageFillSession>(this), era](int) {
        if (!session || session->m_era != era)
            return;
        session->m_watchEnd = std::chrono::steady_clock::now() + session->m_watchTime;
        session->fill(ReadScope::WholePageAgain);
    };
    const bool undoFirst = m_undoAvailable;
    clearReport();
    setUndoAvailable(false);
    if (undoFirst)
        m_document->undoFill(fillNow);
    else
        fillNow(0);
}

void PageFillSession::clearReport()
{
    if (m_report == FillReport())
        return;
    m_report = FillReport();
    Q_EMIT fillReported(m_report);
}

void PageFillSession::setUndoAvailable(bool available)
{
    if (m_undoAvailable == available)
        return;
    m_undoAvailable = available;
    Q_EMIT undoAvailableChanged(available);
}

} // namespace Scrivolt
