// The main window: a URL box, a result box, Start and About, at fixed places in a fixed-size
// window centred on the primary screen. Start runs one harvest on a new thread per press, and the
// window shows the busy-in-the-background cursor while any runs; About shows the author credit.
// The result box keeps its newest line in view as lines arrive, unless the user has scrolled up.
// The window also carries the window services that harvests use.
#ifndef VANTREL_APP_QT_MAIN_WINDOW_H_
#define VANTREL_APP_QT_MAIN_WINDOW_H_

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The meta-object compiler does not read identifiers beyond ASCII, such as the control names.
#ifndef Q_MOC_RUN
#include "app/seam/window_description.h"
#include "app/seam/window_handlers.h"
#endif

class QPlainTextEdit;

namespace vantrel {

// Where the window's outer rectangle starts on a screen of `screen` size (the window
// description's centring rule).
QPoint CentredOrigin(const QSize& screen);

class MainWindow final : public QWidget, public ControlTexts {
  Q_OBJECT

 public:
  using HarvestRoutine = vantrel::HarvestRoutine;

  explicit MainWindow(HarvestRoutine harvest);
  ~MainWindow() override;

  // The services for this window, callable from any thread.
  WindowServices& Services();

  // The widget of `control`.
  QWidget* ControlWidget(Control control) const;

  // Places the window's outer rectangle centred on `screen` (the whole screen, not its work area).
  void PlaceOnScreen(const QRect& screen);

  // ControlText, SetControlText and AppendToControl (window_handlers.h): GUI thread only.

  // Any thread: queues `text` to be joined to the end of the result box and returns without
  // waiting. Queued texts reach the box whole and in the order they were queued, in one insertion
  // per batch, before any other read, write or append of a control is carried out.
  void QueueAppend(const Text& text);

  // Runs `onClosed` when the user closes the window.
  void SetOnClosed(std::function<void()> onClosed);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private slots:
  // The click handlers of Start and About.
  void OnStartClicked();
  void OnAboutClicked();

 private:
  // The toolkit's steps of ControlTexts.
  Text ReadText(Control control) override;
  void WriteText(Control control, const Text& text) override;
  void InsertAtEnd(std::string_view gbk) override;

  void MakeControls();
  void FitOuterSize();
  // Shows whether harvests run: the busy-in-the-background cursor over the window, or none.
  void ShowRunningHarvests();

  HarvestRoutine harvest_;
  std::function<void()> onClosed_;
  std::unique_ptr<WindowServices> services_;
  std::shared_ptr<RunningHarvests> running_;
  std::array<QWidget*, 5> controls_{};   // by Control
  QPlainTextEdit* resultBox_ = nullptr;  // the result box (超级编辑框1)
  bool frameFitted_ = false;
};

}  // namespace vantrel

#endif  // VANTREL_APP_QT_MAIN_WINDOW_H_
