// How many harvests a window has running, so that the window can show it is busy while any runs.
// The window and each harvest's thread share it, so that a harvest that ends after its window is
// gone still finds it. Safe on any thread.
#ifndef VANTREL_APP_SEAM_RUNNING_HARVESTS_H_
#define VANTREL_APP_SEAM_RUNNING_HARVESTS_H_

#include <atomic>
#include <functional>
#include <utility>

namespace vantrel {

class RunningHarvests {
 public:
  // `changed` runs after every start and end, on the thread that made the change (the window's
  // for a start, the harvest's own for an end): a window asks its own thread to look at Count()
  // and show what it finds. It must not assume the window still exists.
  explicit RunningHarvests(std::function<void()> changed) : changed_(std::move(changed)) {}

  int Count() const { return count_.load(); }
  bool Busy() const { return Count() > 0; }

  void Started() {
    ++count_;
    if (changed_) changed_();
  }
  void Ended() {
    --count_;
    if (changed_) changed_();
  }

 private:
  std::atomic<int> count_{0};
  const std::function<void()> changed_;
};

}  // namespace vantrel

#endif  // VANTREL_APP_SEAM_RUNNING_HARVESTS_H_
