// One harvest in a window: the page named in the URL box is harvested (app/harvest) and its
// addresses are appended to the result box through the window services.
#ifndef VANTREL_APP_SEAM_HARVEST_PAGE_H_
#define VANTREL_APP_SEAM_HARVEST_PAGE_H_

#include "app/seam/window_services.h"

namespace vantrel {

// Reads the URL box, harvests that URL with HarvestUrl (read as the command line reads an address;
// the default bounds: a longer or slower page is harvested as far as it arrived) and hands the
// harvest to AppendHarvest, which appends each address to the result box or shows why there is
// none: the search's message for a page without an address, the window's words for a failed fetch
// (why it failed), for an HTTP error page without an address (its status) and for a page cut at a
// bound with none in what arrived. Checks nothing and shows nothing itself.
void HarvestPage(WindowServices& services);

}  // namespace vantrel

#endif  // VANTREL_APP_SEAM_HARVEST_PAGE_H_
