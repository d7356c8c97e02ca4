#pragma once

#include "filler/page_filler.h"

class QWebEnginePage;

namespace Scrivolt {

// Fills the page an embedded browser shows; see FillPage above.
void FillPage(QWebEnginePage *page, FillCallback done = {});

} // namespace Scrivolt
