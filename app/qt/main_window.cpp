#include "app/qt/main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <limits>
#include <utility>

#include "app/qt/caption_label.h"
#include "app/qt/qt_text.h"
#include "app/qt/qt_window_services.h"
#include "app/qt/window_words.h"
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
  const Origin origin = CentredOrigin(screen.width(), screen.height());
  return {origin.left, origin.top};
}

namespace {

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
  font.setFamilies({QString::fromUtf8(kResultBoxFace), QStringLiteral("SimSun"),
                    QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
  font.setPointSize(kResultBoxPointSize);
  box->setFont(font);
  return box;
}

// Screen readers expect a top-level window to say it is one; a plain widget says "client".
QAccessibleInterface* WindowAccessibility(const QString& className, QObject* object) {
  if (className != QLatin1String(MainWindow::staticMetaObject.className())) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

QWidget* MakeControl(ControlKind kind, QWidget* parent) {
  switch (kind) {
    case ControlKind::kLabel:
      return new CaptionLabel(QString(), parent);
    case ControlKind::kEditBox:
      return MakeUrlBox(parent);
    case ControlKind::kRichTextBox:
      return MakeResultBox(parent);
    case ControlKind::kPushButton:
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
  // A harvest that ends on its own thread asks the GUI thread to look again; the window may be
  // gone by then.
  running_ = std::make_shared<RunningHarvests>([window = QPointer<MainWindow>(this)] {
    QMetaObject::invokeMethod(
        qApp,
        [window] {
          if (window) window->ShowRunningHarvests();
        },
        Qt::QueuedConnection);
  });
  static const bool accessibilityInstalled = [] {
    QAccessible::installFactory(&WindowAccessibility);
    return true;
  }();
  (void)accessibilityInstalled;
  setWindowTitle(QString::fromUtf8(kWindowCaption));
  setWindowIcon(QIcon(QStringLiteral(":/vantrel/vantrel.svg")));
  setFixedSize(kWindowWidth, kWindowHeight);
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  MakeControls();
  ControlWidget(kFirstFocus)->setFocus();
  connect(static_cast<QPushButton*>(ControlWidget(Control::kStart)), &QPushButton::clicked, this,
          &MainWindow::OnStartClicked);
  connect(static_cast<QPushButton*>(ControlWidget(Control::kAbout)), &QPushButton::clicked, this,
          &MainWindow::OnAboutClicked);
}

void MainWindow::MakeControls() {
  // Children made later lie above those made earlier, so they are made from the bottom of the
  // stacking order up.
  for (auto row = std::rbegin(kControls); row != std::rend(kControls); ++row) {
    QWidget* widget = MakeControl(row->kind, this);
    widget->setObjectName(QString::fromUtf8(row->name));
    widget->setGeometry(row->rect.left, row->rect.top, row->rect.width, row->rect.height);
    widget->setFocusPolicy(row->tabStop ? Qt::StrongFocus : Qt::NoFocus);
    if (row->caption) widget->setProperty("text", WindowWords(*row->caption));
    controls_[IndexOf(row->control)] = widget;
  }
  resultBox_ = static_cast<QPlainTextEdit*>(ControlWidget(Control::kResultBox));
  // Screen readers: the caption names the URL box, the result box has a name of its own.
  static_cast<QLabel*>(ControlWidget(Control::kCaption))->setBuddy(ControlWidget(Control::kUrlBox));
  resultBox_->setAccessibleName(WindowWords(WindowText::kResultBoxName));
  // Tab leaves the result box for the next tab stop instead of typing a tab into it.
  resultBox_->setTabChangesFocus(true);
  // Tab moves through the tab stops in the stacking order.
  QWidget* previous = nullptr;
  for (const ControlDescription& row : kControls) {
    if (!row.tabStop) continue;
    if (previous != nullptr) setTabOrder(previous, ControlWidget(row.control));
    previous = ControlWidget(row.control);
  }
}

MainWindow::~MainWindow() = default;

WindowServices& MainWindow::Services() { return *services_; }

QWidget* MainWindow::ControlWidget(Control control) const { return controls_[IndexOf(control)]; }

void MainWindow::PlaceOnScreen(const QRect& screen) {
  move(screen.topLeft() + CentredOrigin(screen.size()));
}

void MainWindow::OnStartClicked() { StartHarvest(harvest_, *services_, running_); }

void MainWindow::ShowRunningHarvests() {
  if (running_->Busy()) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
}

void MainWindow::OnAboutClicked() { ShowAuthorCredit(*services_); }

Text MainWindow::ReadText(Control control) {
  if (control == Control::kResultBox) {
    return TextFromQString(FromBoxLineBreaks(resultBox_->toPlainText()));
  }
  return TextFromQString(ControlWidget(control)->property("text").toString());
}

void MainWindow::WriteText(Control control, const Text& text) {
  const QString string = QStringFromText(text);
  if (control == Control::kResultBox) {
    resultBox_->setPlainText(ToBoxLineBreaks(string));
  } else {
    ControlWidget(control)->setProperty("text", string);
  }
}

void MainWindow::QueueAppend(const Text& text) {
  if (text.empty()) return;
  if (QueueForAppend(View(text)))
    QMetaObject::invokeMethod(
        this, [this] { FlushQueuedAppends(); }, Qt::QueuedConnection);
}

void MainWindow::InsertAtEnd(std::string_view gbk) {
  if (gbk.empty()) return;
  // Inserting at the end touches only the new text; the box is never read back. Like a
  // whole-text write, the append leaves no undo step behind: turning undo off empties the undo
  // history, so Ctrl+Z takes back only what the user types after the last append, never a
  // harvest's lines. The user's caret stays put.
  // The newest line comes into view when the box showed its end before, as a terminal does; a
  // user who has scrolled up to read stays where they are.
  QScrollBar* bar = resultBox_->verticalScrollBar();
  const bool following = bar->value() >= bar->maximum();
  QTextDocument* document = resultBox_->document();
  const bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  QTextCursor cursor(document);
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(ToBoxLineBreaks(QStringFromText(MakeText(gbk))));
  document->setUndoRedoEnabled(undo);
  if (following) bar->setValue(bar->maximum());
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
  // Where the platform draws a frame, the outer rectangle (frame and caption bar included) has
  // the described outer size; the frame is known only once the window is shown, sometimes a
  // little later.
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
