// The Qt window's language: the English translation chosen only where the user's languages reach
// English, the described Chinese texts byte for byte without it, every text translated, and the
// texts of both languages fitting the described controls. The same fit test also runs at 150 % and
// 200 % scaling (QT_SCALE_FACTOR; tests/app/qt/CMakeLists.txt).
#include "app/qt/window_language.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <string>

#include "app/qt/main_window.h"
#include "app/qt/qt_text.h"
#include "app/qt/window_words.h"
#include "app/seam/window_texts.h"
#include "tests/app/qt/qt_application.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

using testing::BoxRecorder;
using testing::ClickThroughWindowSystem;
using testing::EnglishWindow;

TEST(WindowLanguage, TheEnglishTranslationOnlyWhereTheUsersLanguageReachesEnglish) {
  struct Case {
    const char* name;
    QLocale locale;
    bool english;
  } const cases[] = {
      {"en_US", QLocale(QStringLiteral("en_US")), true},
      {"en_GB, a country of its own", QLocale(QStringLiteral("en_GB")), true},
      {"zh_CN", QLocale(QStringLiteral("zh_CN")), false},
      {"zh_TW", QLocale(QStringLiteral("zh_TW")), false},
      {"C", QLocale::c(), false},
      {"de_DE, without a translation", QLocale(QStringLiteral("de_DE")), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTranslator translator;
    EXPECT_EQ(LoadWindowTranslation(translator, c.locale), c.english);
    EXPECT_EQ(translator.translate("Window", "开始获取"),
              c.english ? QStringLiteral("Start") : QString());
  }
}

// Without a translation the window says the described texts, and its services carry them in code
// page 936 byte for byte.
TEST(WindowLanguage, WithoutATranslationTheWindowSaysTheDescribedTexts) {
  MainWindow window({});
  for (int i = 0; i < kWindowTexts; ++i) {
    const auto text = static_cast<WindowText>(i);
    SCOPED_TRACE(DescribedText(text));
    EXPECT_EQ(WindowWords(text), QString::fromUtf8(DescribedText(text)));
    EXPECT_EQ(window.Services().Words(text), GbkFromUtf8(DescribedText(text)));
  }
}

// In English every text has its translation, in plain ASCII, which code page 936 carries
// unchanged through the window services.
TEST(WindowLanguage, InEnglishEveryTextIsTranslated) {
  EnglishWindow english;
  MainWindow window({});
  for (int i = 0; i < kWindowTexts; ++i) {
    const auto text = static_cast<WindowText>(i);
    SCOPED_TRACE(DescribedText(text));
    const QString words = WindowWords(text);
    EXPECT_FALSE(words.isEmpty());
    EXPECT_NE(words, QString::fromUtf8(DescribedText(text)));
    for (const QChar c : words) EXPECT_LT(c.unicode(), 0x80) << words.toStdString();
    EXPECT_EQ(window.Services().Words(text), Text(words.toStdString()));
  }
  EXPECT_EQ(WindowWords(WindowText::kNoMatch),
            QStringLiteral("No e-mail address was found on this page."));
}

// The About box and a message without a title of its own, in English.
TEST(WindowLanguage, InEnglishTheBoxesSpeakEnglish) {
  EnglishWindow english;
  MainWindow window({});
  window.show();
  BoxRecorder boxes;
  ClickThroughWindowSystem(window.ControlWidget(Control::kAbout));
  window.Services().ShowMessage(window.Services().Words(WindowText::kNoMatch), kMbIconError);
  const std::vector<testing::SeenBox> seen = boxes.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].title, QStringLiteral("Information"));
  EXPECT_EQ(seen[0].text,
            QStringLiteral("Vantrel is written by the Vantrel team.  Website: "
                           "https://vantrel.example.org  E-mail: team@vantrel.example.org"));
  EXPECT_EQ(seen[1].title, QStringLiteral("Information"));
  EXPECT_EQ(seen[1].text, QStringLiteral("No e-mail address was found on this page."));
  window.close();
}

// What the caption and the buttons read, and that each fits its control as described: the
// caption's text within the label's width (beyond it, it would run towards the URL box), and each
// button's size for its text (the style's margins included) within the button, so that its text
// is neither cut nor wrapped. The window's caption stays "Vantrel".
TEST(WindowTextsFit, TheCaptionAndTheButtonsFitTheirControlsInEachLanguage) {
  struct Case {
    const char* name;
    bool english;
    const char* caption;
    const char* start;
    const char* about;
  } const cases[] = {
      {"described", false, "网址", "开始获取", "关于作者"},
      {"English", true, "URL", "Start", "About"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<EnglishWindow> english;
    if (c.english) english = std::make_unique<EnglishWindow>();
    MainWindow window({});
    window.show();
    // The scaled runs set the scaling they are for.
    const QByteArray scale = qgetenv("VANTREL_EXPECT_SCALE");
    EXPECT_DOUBLE_EQ(window.devicePixelRatioF(), scale.isEmpty() ? 1.0 : scale.toDouble());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantrel"));
    const auto* label = static_cast<QLabel*>(window.ControlWidget(Control::kCaption));
    EXPECT_EQ(label->text(), QString::fromUtf8(c.caption));
    EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()), label->width());
    EXPECT_LE(QFontMetricsF(label->font()).height(), label->height());
    struct Button {
      Control control;
      const char* text;
    } const buttons[] = {{Control::kStart, c.start}, {Control::kAbout, c.about}};
    for (const Button& b : buttons) {
      const auto* button = static_cast<QPushButton*>(window.ControlWidget(b.control));
      SCOPED_TRACE(b.text);
      EXPECT_EQ(button->text(), QString::fromUtf8(b.text));
      EXPECT_EQ(button->size(), QSize(80, 32));
      EXPECT_LE(button->sizeHint().width(), button->width());
      EXPECT_LE(button->sizeHint().height(), button->height());
    }
    window.close();
  }
}

}  // namespace
}  // namespace vantrel
