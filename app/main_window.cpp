#include "app/main_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QIcon>
#include <QLineEdit>
#include <QMetaObject>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <limits>
#include <utility>

#include "app/caption_label.h"
#include "app/qt_text.h"
#include "app/qt_window_services.h"
#include "app/start_thread.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

// The result box keeps its paragraphs apart with "\n"; the system's texts use "\r\n".
QString ToBoxLineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar(u'\r'), QChar(u'\n'));
  return text;
}

QString FromBoxLineBreaks(QString text) {
  text.replace(QChar(u'\n'), QStringLiteral("\r\n"));
  return text;
}

}  // namespace

QPoint CentredOrigin(const QSize& screen) {
  // Integer division in C++ truncates toward zero, as the placement asks.
  return {(screen.width() - kWindowWidth) / 2, (screen.height() - kWindowHeight) / 2};
}

namespace {

// The controls in the window's own order reversed: children made later lie above those made
// earlier, so they are made from the bottom of the stacking order up.
struct ControlDescription {
  Control control;
  const char* name;  // UTF-8, as are the texts
  const char* text;
  QRect geometry;
};
const ControlDescription kControls[] = {
    {Control::按钮1, "按钮1", "开始获取", {357, 8, 80, 32}},
    {Control::编辑框1, "编辑框1", "", {109, 8, 224, 32}},
    {Control::超级编辑框1, "超级编辑框1", "", {16, 64, 317, 256}},
    {Control::按钮2, "按钮2", "关于作者", {357, 216, 80, 32}},
    {Control::标签1, "标签1", "网址", {16, 8, 56, 24}},
};

std::size_t IndexOf(Control control) { return static_cast<std::size_t>(control); }

QPushButton* MakeButton(QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setAutoDefault(false);
  return button;
}

QLineEdit* MakeUrlBox(QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setMaxLength(std::numeric_limits<int>::max());  // no limit of its own
  return box;
}

QPlainTextEdit* MakeResultBox(QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont font;
  font.setFamilies({Utf8Literal("宋体"), QStringLiteral("SimSun"),
                    QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
  font.setPointSize(9);
  box->setFont(font);
  return box;
}

QWidget* MakeControl(Control control, QWidget* parent) {
  switch (control) {
    case Control::标签1:
      return new CaptionLabel(QString(), parent);
    case Control::编辑框1:
      return MakeUrlBox(parent);
    case Control::超级编辑框1:
      return MakeResultBox(parent);
    case Control::按钮1:
    case Control::按钮2:
      break;
  }
  return MakeButton(parent);
}

}  // namespace

MainWindow::MainWindow(HarvestRoutine harvest)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      harvest_(std::move(harvest)),
      services_(std::make_unique<QtWindowServices>(this)) {
  setWindowTitle(QStringLiteral("Vantrel"));
  setWindowIcon(QIcon(QStringLiteral(":/vantrel/vantrel.svg")));
  setFixedSize(kWindowWidth, kWindowHeight);
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  MakeControls();
  // Tab moves through the four tab stops in the window's own order of its controls.
  setTabOrder(ControlWidget(Control::按钮2), resultBox_);
  setTabOrder(resultBox_, ControlWidget(Control::编辑框1));
  setTabOrder(ControlWidget(Control::编辑框1), ControlWidget(Control::按钮1));
  ControlWidget(Control::编辑框1)->setFocus();
  connect(static_cast<QPushButton*>(ControlWidget(Control::按钮1)), &QPushButton::clicked, this,
          &MainWindow::OnStartClicked);
  connect(static_cast<QPushButton*>(ControlWidget(Control::按钮2)), &QPushButton::clicked, this,
          &MainWindow::OnAboutClicked);
}

void MainWindow::MakeControls() {
  for (const ControlDescription& description : kControls) {
    QWidget* widget = MakeControl(description.control, this);
    widget->setObjectName(QString::fromUtf8(description.name));
    widget->setGeometry(description.geometry);
    if (description.control != Control::标签1) widget->setFocusPolicy(Qt::StrongFocus);
    controls_[IndexOf(description.control)] = widget;
    if (description.control != Control::超级编辑框1) {
      widget->setProperty("text", QString::fromUtf8(description.text));
    }
  }
  resultBox_ = static_cast<QPlainTextEdit*>(ControlWidget(Control::超级编辑框1));
}

MainWindow::~MainWindow() = default;

WindowServices& MainWindow::Services() { return *services_; }

QWidget* MainWindow::ControlWidget(Control control) const { return controls_[IndexOf(control)]; }

void MainWindow::PlaceOnScreen(const QRect& screen) {
  move(screen.topLeft() + CentredOrigin(screen.size()));
}

void MainWindow::OnStartClicked() {
  if (!harvest_) return;
  // Whether the thread could start is not looked at: when it cannot, nothing happens.
  StartThread([harvest = harvest_, services = services_.get()] { harvest(*services); });
}

void MainWindow::OnAboutClicked() { services_->ShowMessage(AuthorCredit(), kMbOk); }

Text MainWindow::ControlText(Control control) {
  FlushQueuedAppends();
  if (control == Control::超级编辑框1) {
    return TextFromQString(FromBoxLineBreaks(resultBox_->toPlainText()));
  }
  return TextFromQString(ControlWidget(control)->property("text").toString());
}

void MainWindow::SetControlText(Control control, const Text& text) {
  FlushQueuedAppends();
  const QString string = QStringFromText(text);
  if (control == Control::超级编辑框1) {
    resultBox_->setPlainText(ToBoxLineBreaks(string));
  } else {
    ControlWidget(control)->setProperty("text", string);
  }
}

void MainWindow::AppendToControl(Control control, const Text& text) {
  FlushQueuedAppends();
  if (control != Control::超级编辑框1) {
    SetControlText(control, ConcatText({View(ControlText(control)), View(text)}));
    return;
  }
  InsertAtEnd(View(text));
}

void MainWindow::QueueAppend(const Text& text) {
  if (text.empty()) return;
  if (queued_.Push(View(text)))
    QMetaObject::invokeMethod(
        this, [this] { FlushQueuedAppends(); }, Qt::QueuedConnection);
}

void MainWindow::FlushQueuedAppends() { InsertAtEnd(queued_.Take()); }

void MainWindow::InsertAtEnd(std::string_view gbk) {
  if (gbk.empty()) return;
  // Inserting at the end touches only the new text; the box is never read back. Like a
  // whole-text write, the append leaves no undo step behind, and the user's caret stays put.
  QTextDocument* document = resultBox_->document();
  const bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  QTextCursor cursor(document);
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(ToBoxLineBreaks(QStringFromText(MakeText(gbk))));
  document->setUndoRedoEnabled(undo);
}

void MainWindow::SetOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (onClosed_) onClosed_();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitOuterSize();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitOuterSize();
}

void MainWindow::FitOuterSize() {
  // Where the platform draws a frame, the outer rectangle (frame and caption bar included) is
  // 462 × 394; the frame is known only once the window is shown, sometimes a little later.
  if (frameFitted_ || !isVisible()) return;
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  const int frameWidth = outer.width() - inner.width();
  const int frameHeight = outer.height() - inner.height();
  if (frameWidth <= 0 && frameHeight <= 0) return;
  frameFitted_ = true;
  const QPoint origin = outer.topLeft();
  setFixedSize(kWindowWidth - frameWidth, kWindowHeight - frameHeight);
  move(origin);
}

}  // namespace vantrel
