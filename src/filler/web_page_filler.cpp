#include "filler/web_page_filler.h"

#include "platform/web_page_document.h"

namespace Scrivolt {

void FillPage(QWebEnginePage *page, FillCallback done)
{
    FillPage(std::make_shared<WebPageDocument>(page), std::move(done));
}

} // namespace Scrivolt
