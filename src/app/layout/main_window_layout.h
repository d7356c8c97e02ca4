#pragma once

#include "platform/twips.h"

#include <functional>

namespace Scrivolt {

// The places of the main window's five controls, in twips, inside the
// window's client area.
struct MainWindowControls
{
    Twips::Rect browser;
    Twips::Rect siteList;
    Twips::Rect progressBar;
    Twips::Rect nextButton;
    Twips::Rect addLinksButton;
    friend bool operator==(const MainWindowControls &, const MainWindowControls &) = default;
};

// The client area the main window starts with, and where its controls sit
// in it before the first layout.
inline constexpr int MainWindowClientWidth = 12030;
inline constexpr int MainWindowClientHeight = 8130;
inline constexpr MainWindowControls MainWindowStartGeometry{
    .browser = {60, 60, 7995, 7935},
    .siteList = {8640, 60, 3315, 6540},
    .progressBar = {8640, 6900, 3315, 255},
    .nextButton = {9180, 7560, 1335, 375},
    .addLinksButton = {10620, 7560, 1275, 375},
};

// Below this width or height the layout moves nothing, so a tiny or
// minimised window keeps the places of its last layout. The height is low
// enough for a short screen at a large scale: the list then shows a few rows,
// with the bar and the buttons under it.
inline constexpr int MinimumLayoutClientWidth = 5000;
inline constexpr int MinimumLayoutClientHeight = 2000;

// The narrowest the author can make the site list: "Next" and "Add Links"
// still stand under it.
inline constexpr int MinimumListWidth = 3000;

// The height a list box ends up with when asked for a height: the same one,
// unless it fits itself to whole rows.
using ListHeightFit = std::function<int(int requested)>;

// Lays out the controls for a client area of the given size: the browser
// fills the left side, the list runs down the right side, and the progress
// bar and the two buttons sit under the list. The list's width, the progress
// bar's height and the buttons' sizes stay as they are; everything below the
// list is measured from the height the list reports. Returns false, changing
// nothing, when the client area is below the minimum size.
bool layoutMainWindow(int clientWidth, int clientHeight, MainWindowControls &controls,
                      const ListHeightFit &fitListHeight = {});

} // namespace Scrivolt
