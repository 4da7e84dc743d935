// The Qt window as a screen reader reads it: through Qt's accessibility interfaces, the role,
// name and label relations of the window and its five controls, and where Tab takes the focus.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <array>
#include <memory>
#include <vector>

#include "app/qt/main_window.h"
#include "app/qt/qt_text.h"
#include "tests/app/qt/qt_application.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

using testing::WaitFor;

QAccessibleInterface* InterfaceOf(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

// The objects related to `iface` by `relation`.
std::vector<QObject*> Related(QAccessibleInterface* iface, QAccessible::Relation relation) {
  std::vector<QObject*> objects;
  for (const auto& [other, kind] : iface->relations(relation)) {
    if (kind & relation) objects.push_back(other->object());
  }
  return objects;
}

class AccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<MainWindow>(nullptr);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == window_.get(); }));
  }
  QWidget* Widget(Control control) const { return window_->ControlWidget(control); }

  std::unique_ptr<MainWindow> window_;
};

TEST_F(AccessibilityTest, WindowIsAnnouncedAsAWindowWithItsCaption) {
  QAccessibleInterface* iface = InterfaceOf(window_.get());
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Window);
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Vantrel"));
}

TEST_F(AccessibilityTest, EachControlHasItsRoleAndName) {
  struct Row {
    Control control;
    QAccessible::Role role;
    const char* name;
  } const rows[] = {
      {Control::kCaption, QAccessible::StaticText, "网址"},
      {Control::kAbout, QAccessible::Button, "关于作者"},
      {Control::kResultBox, QAccessible::EditableText, "结果"},
      {Control::kUrlBox, QAccessible::EditableText, "网址"},
      {Control::kStart, QAccessible::Button, "开始获取"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QAccessibleInterface* iface = InterfaceOf(Widget(row.control));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), row.role);
    EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(row.name));
    EXPECT_EQ(iface->parent()->object(), window_.get());
  }
}

TEST_F(AccessibilityTest, TheCaptionLabelsTheUrlBoxAndNothingElse) {
  QWidget* label = Widget(Control::kCaption);
  QWidget* urlBox = Widget(Control::kUrlBox);
  EXPECT_EQ(Related(InterfaceOf(label), QAccessible::Labelled), std::vector<QObject*>{urlBox});
  EXPECT_EQ(Related(InterfaceOf(urlBox), QAccessible::Label), std::vector<QObject*>{label});
  for (Control other : {Control::kStart, Control::kAbout, Control::kResultBox}) {
    EXPECT_TRUE(Related(InterfaceOf(Widget(other)), QAccessible::Label).empty());
  }
  // Being a label changes nothing it draws: it paints in the window's own font, as before.
  EXPECT_EQ(label->font(), window_->font());
}

TEST_F(AccessibilityTest, TheUrlBoxsNameFollowsTheCaption) {
  window_->SetControlText(Control::kCaption, GbkFromUtf8("地址"));
  EXPECT_EQ(InterfaceOf(Widget(Control::kUrlBox))->text(QAccessible::Name), QStringLiteral("地址"));
  EXPECT_EQ(InterfaceOf(Widget(Control::kCaption))->text(QAccessible::Name),
            QStringLiteral("地址"));
}

TEST_F(AccessibilityTest, FocusStartsInTheUrlBoxAndTabGoesRoundTheTabStops) {
  ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == Widget(kFirstFocus); }));
  // The description's tab stops in stacking order, taken round from the URL box.
  const std::array<Control, 4> order = {Control::kUrlBox, Control::kStart, Control::kAbout,
                                        Control::kResultBox};
  // Twice round forwards, ending where it started; then backwards.
  for (std::size_t step = 1; step <= 2 * order.size(); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Widget(order[step % order.size()])) << "Tab " << step;
  }
  for (std::size_t step = 1; step <= order.size(); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Widget(order[(order.size() - step) % order.size()]))
        << "Shift+Tab " << step;
  }
  // Tab in the result box moved on instead of typing into it.
  EXPECT_EQ(window_->ControlText(Control::kResultBox), Text());
}

}  // namespace
}  // namespace vantrel
