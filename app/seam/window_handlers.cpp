/*
 * Carries out the Start and About clicks through WindowServices, and puts every ControlTexts read,
 * write and append behind FlushQueuedAppends, so the appends that workers queued land first and
 * keep their order.
 */
#include "app/seam/window_handlers.h"

#include "app/seam/start_thread.h"
#include "app/seam/window_texts.h"

namespace vantrel {

void StartHarvest(const HarvestRoutine& harvest, WindowServices& services,
                  const std::shared_ptr<RunningHarvests>& running) {
  if (!harvest) return;
  // Counted before the thread exists, so Ended can never come before Started.
  if (running) running->Started();
  const bool started = StartThread([harvest, &services, running] {
    harvest(services);
    if (running) running->Ended();
  });
  // A thread that never started never calls Ended, so the count is evened here.
  if (!started && running) running->Ended();
}

void ShowAuthorCredit(WindowServices& services) {
  services.ShowMessage(services.Words(WindowText::kAuthorCredit), kMbOk);
}

Text ControlTexts::ControlText(Control control) {
  FlushQueuedAppends();
  return ReadText(control);
}

void ControlTexts::SetControlText(Control control, const Text& text) {
  FlushQueuedAppends();
  WriteText(control, text);
}

void ControlTexts::AppendToControl(Control control, const Text& text) {
  FlushQueuedAppends();
  if (control != Control::kResultBox) {
    WriteText(control, ConcatText({View(ReadText(control)), View(text)}));
    return;
  }
  InsertAtEnd(View(text));
}

}  // namespace vantrel
