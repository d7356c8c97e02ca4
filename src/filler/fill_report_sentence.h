#pragma once

#include "filler/page_fill_session.h"

#include <QString>

namespace Scrivolt {

// What the fills of a page load wrote, as the status line says it: the boxes
// and the editors filled from the profile titled `profileTitle`, those filled
// as on the author's last visit, the editors the author must paste into, and
// where the forms send that were left without the author's log-in. Empty when
// the fills wrote nothing and left nothing to the author.
QString fillReportSentence(const FillReport &report, const QString &profileTitle);

} // namespace Scrivolt
