// The Qt window's own texts (app/seam/window_texts.h) through Qt's translation mechanism, context
// "Window": each text's source is the described Chinese.
#ifndef VANTREL_APP_QT_WINDOW_WORDS_H_
#define VANTREL_APP_QT_WINDOW_WORDS_H_

#include <QString>

#include "app/seam/window_texts.h"

namespace vantrel {

// `text` in the language of the translators installed (the described Chinese without one). Safe
// on any thread.
QString WindowWords(WindowText text);

}  // namespace vantrel

#endif  // VANTREL_APP_QT_WINDOW_WORDS_H_
