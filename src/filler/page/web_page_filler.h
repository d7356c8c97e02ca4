#pragma once

#include "filler/page_fill_session.h"
#include "filler/page_filler.h"

class QWebEnginePage;

namespace Scrivolt {

// Fills the page an embedded browser shows; see fillPage above.
void fillPage(QWebEnginePage *page, FillCallback done = {});

// The fill session of an embedded browser's page. Each navigation the page
// starts ends the watch of the page it leaves; its owner reports each
// completed load with pageLoaded().
class WebPageFillSession final : public PageFillSession
{
    Q_OBJECT

public:
    explicit WebPageFillSession(QWebEnginePage *page, QObject *parent = nullptr);
};

} // namespace Scrivolt
