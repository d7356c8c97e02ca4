#include "app/layout/main_window_layout.h"

namespace Scrivolt {

namespace {
constexpr int EdgeOffset = 10;        // browser left and top, list top
constexpr int BrowserMargin = 100;    // right of and below the browser
constexpr int ListLeftGap = 50;       // between browser and list or progress bar
constexpr int ListHeightMargin = 800; // room under the list for bar and buttons
constexpr int ProgressBarGap = 100;   // list height to progress bar top
constexpr int ButtonRowGap = 450;     // list height to button top
constexpr int NextButtonOffset = 200;
constexpr int AddLinksButtonOffset = 400;
} // namespace

bool layoutMainWindow(int clientWidth, int clientHeight, MainWindowControls &controls,
                      const ListHeightFit &fitListHeight)
{
    if (clientHeight < MinimumLayoutClientHeight || clientWidth < MinimumLayoutClientWidth)
        return false;

    Twips::Rect &browser = controls.browser;
    browser = {EdgeOffset, EdgeOffset, clientWidth - controls.siteList.width - BrowserMargin,
               clientHeight - BrowserMargin};

    Twips::Rect &list = controls.siteList;
    const int requestedListHeight = clientHeight - ListHeightMargin;
    list = {browser.width + ListLeftGap, EdgeOffset, list.width,
            fitListHeight ? fitListHeight(requestedListHeight) : requestedListHeight};

    // What follows hangs from the list's height, not its bottom edge.
    Twips::Rect &bar = controls.progressBar;
    bar = {browser.width + ListLeftGap, list.height + ProgressBarGap, list.width, bar.height};

    Twips::Rect &next = controls.nextButton;
    next.left = browser.width + NextButtonOffset;
    next.top = list.height + ButtonRowGap;

    Twips::Rect &addLinks = controls.addLinksButton;
    addLinks.left = browser.width + AddLinksButtonOffset + next.width;
    addLinks.top = list.height + ButtonRowGap;
    return true;
}

} // namespace Scrivolt
