#pragma once

#include "filler/page_filler.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace Scrivolt {

// What the fills of one page load wrote, late content included.
struct FillReport
{
    int boxes = 0;       // text boxes filled
    QStringList editors; // rich-text editors filled, by name
    QStringList editorsNotFilled; // editors whose box got escaped paragraphs instead
    int remembered = 0; // of the boxes, those filled as the author taught on an earlier visit
    // Where the forms send that were left without the author's log-in, as
    // they send to another site; each named once.
    QStringList formsLeft = {};

    friend bool operator==(const FillReport &, const FillReport &) = default;
};

// The filler's life with one browser page: each completed load is filled,
// then watched for a while for content that appears later (a form a script
// renders, a frame it inserts), which is filled by the same rules. Reports
// what each page load received and can undo it.
class PageFillSession : public QObject
{
    Q_OBJECT

public:
    // Makes the document of a new page load; called once per load.
    using DocumentSource = std::function<std::shared_ptr<PageDocument>()>;

    // How long after a load late content is still filled, and how often the
    // page is asked whether it changed meanwhile: often at first, then, while
    // nothing new turns up, less and less often, down to the longest interval.
    static constexpr std::chrono::milliseconds WatchTime{10'000};
    static constexpr std::chrono::milliseconds CheckInterval{250};
    static constexpr std::chrono::milliseconds LongestCheckInterval{1'000};
    // How often the page is asked how the editors it is filling took their
    // texts, and how many times at most for one fill.
    static constexpr std::chrono::milliseconds EditorCheckInterval{150};
    static constexpr int MostEditorChecks = 100;

    explicit PageFillSession(DocumentSource source, QObject *parent = nullptr);
    ~PageFillSession() override;

    void setWatchTimes(std::chrono::milliseconds watchTime, std::chrono::milliseconds interval);

    // A navigation began: the page on display is going, so is its watch, its
    // report and what could be undone.
    void pageLoading();
    // The page finished loading (well or not): it is filled and watched.
    void pageLoaded(bool ok);
    // The page's document has been parsed while the page still loads: it
    // is filled and watched now, and what came with the rest of the load
    // is filled once it has finished.
    void pageParsed();

    // Puts back what the fills of this page load changed, leaving the boxes
    // the user has typed into since. Ends the watch.
    void undoFill();
    bool canUndo() const { return m_undoAvailable; }

    // Fills the page on display once more, from the profile in use now:
    // what an earlier fill of it wrote is put back first (as Undo does),
    // then every box is filled as on its load, and watched again.
    void fillAgain();

    const FillReport &report() const { return m_report; }

Q_SIGNALS:
    // After the first fill of each page load (also when it wrote nothing),
    // after each late fill that wrote something, and when a navigation or an
    // undo clears the report.
    void fillReported(const Scrivolt::FillReport &report);
    void undoAvailableChanged(bool available);
    // Undo has put back what the fills had changed: `restored` boxes and
    // editors took their earlier texts again.
    void fillUndone(int restored);

private:
    void fill(ReadScope scope);
    void checkForNewContent();
    void checkEditorsSoon();
    void checkEditors();
    void take(const FillResult &result, bool firstFill);
    void endWatch();
    void clearReport();
    void setUndoAvailable(bool available);

    DocumentSource m_source;
    std::shared_ptr<PageDocument> m_document;
    QTimer m_checks;
    QTimer m_editorChecks;
    int m_editorChecksLeft = 0;
    std::chrono::milliseconds m_watchTime = WatchTime;
    std::chrono::milliseconds m_interval = CheckInterval;
    std::chrono::steady_clock::time_point m_watchEnd;
    FillReport m_report;
    // Counts navigations and undos; an answer that arrives after one of them
    // belongs to what went before and is dropped.
    quint64 m_era = 0;
    bool m_busy = false;
    bool m_undoAvailable = false;
    // A navigation began and its document has not been parsed yet; the page
    // load was filled when its document had been parsed.
    bool m_awaitingParse = false;
    bool m_filledWhenParsed = false;
    // The load ended while that fill was under way.
    bool m_loadEndedInFill = false;
};

} // namespace Scrivolt

Q_DECLARE_METATYPE(Scrivolt::FillReport)
