// The Qt window's words for a failed harvest, through Qt's translation mechanism: each text's
// source is the described Chinese, with %1-style arguments for the facts the failure carries.
#ifndef VANTREL_APP_QT_FAILURE_TEXT_H_
#define VANTREL_APP_QT_FAILURE_TEXT_H_

#include <QString>

#include "app/seam/harvest_failure.h"

namespace vantrel {

// What the message box says about `failure`, in the language of the translators installed (the
// Chinese sources without one). Safe on any thread.
QString FailureText(const HarvestFailure& failure);

}  // namespace vantrel

#endif  // VANTREL_APP_QT_FAILURE_TEXT_H_
