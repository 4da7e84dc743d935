// Text that worker threads append to a window's result box, waiting for the window's own thread.
// Workers push; the window's thread takes the whole batch in one insertion. Safe on any thread.
#ifndef VANTREL_APP_SEAM_APPEND_QUEUE_H_
#define VANTREL_APP_SEAM_APPEND_QUEUE_H_

#include <mutex>
#include <string>
#include <string_view>

namespace vantrel {

class AppendQueue {
 public:
  // Adds `text` at the end. True when the queue was empty before: the caller then asks the
  // window's thread for one take; appends that arrive before it runs join the same batch.
  bool Push(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool first = queued_.empty();
    queued_.append(text);
    return first;
  }

  // Everything pushed so far, in order; the queue is left empty.
  std::string Take() {
    std::string batch;
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(queued_);
    return batch;
  }

 private:
  std::mutex mutex_;
  std::string queued_;  // code-page 936 text
};

}  // namespace vantrel

#endif  // VANTREL_APP_SEAM_APPEND_QUEUE_H_
