// The one line of the About box, shared by every front end.
#ifndef VANTREL_APP_SEAM_AUTHOR_CREDIT_H_
#define VANTREL_APP_SEAM_AUTHOR_CREDIT_H_

#include "text/values.h"

namespace vantrel {

const Text& AuthorCredit();

}  // namespace vantrel

#endif  // VANTREL_APP_SEAM_AUTHOR_CREDIT_H_
