#pragma once

#include <QString>

namespace Scrivolt {

// The version of the Chromium the embedded browser runs, such as
// "122.0.6261.171", or empty where the engine does not tell.
QString chromiumVersion();

// The Qt and browser engine in use, as the About dialog names them:
// "Qt 6.8.2, Chromium 122.0.6261.171".
QString engineVersions();

} // namespace Scrivolt
