#pragma once

#include <QLatin1StringView>

// The program's built-in settings. Scrivolt keeps no configuration file: these
// values are fixed when it is built and live here, in one place.
namespace Scrivolt::BuiltInSettings {

// The maker's home page, opened by Help > Home Page and by the About dialog's link.
inline constexpr QLatin1StringView HomePageAddress{"https://www.scrivolt.com/"};
// How the About dialog shows the home page: its host name without the scheme.
inline constexpr QLatin1StringView HomePageDisplay{"www.scrivolt.com"};
// The online copy of the help page, opened by Help > Online Help.
inline constexpr QLatin1StringView OnlineHelpAddress{"https://www.scrivolt.com/scrivolthelp.html"};
// The About dialog's line of notice text.
inline constexpr QLatin1StringView NoticeText{"Free to use. Provided as is."};

} // namespace Scrivolt::BuiltInSettings
