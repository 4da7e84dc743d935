#include "match/subject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "match/subject_image.h"
#include "text/codepage.h"
#include "text/text_chars.h"

namespace vantrel {
namespace {

// The image shows each code unit below 0x80 as itself and every other one as a byte of 0x80 or
// above.
void ExpectImageOf(std::string_view image, std::u16string_view units) {
  ASSERT_EQ(image.size(), units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i] < 0x80) {
      ASSERT_EQ(image[i], static_cast<char>(units[i])) << "unit " << i;
    } else {
      ASSERT_TRUE(IsHighImageByte(image[i])) << "unit " << i;
    }
  }
}

// The image made in the conversion pass must agree with the plain conversion, code unit by code
// unit, whatever mix of ASCII, double-byte, stray and single high bytes the text holds.
TEST(Subject, UnitsAndImageAgreeWithPlainConversion) {
  const std::string pieces[] = {"a",    "Z",        "@",        ".",        " ",
                                "\r\n", "abcdefgh", "\xD6\xD0", "\xA3\xC1", "\x80",
                                "\x81", "\x81@",    "\xFF",     "\xD6",     "0123456789"};
  std::mt19937 random(20261211);
  for (int round = 0; round < 500; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 40);
    for (int k = 0; k < count; ++k) text += pieces[random() % std::size(pieces)];
    SCOPED_TRACE("round " + std::to_string(round));
    const Subject subject = Subject::WithImage(text);
    const std::u16string expected = GbkToUtf16Units(text);
    ASSERT_EQ(subject.Units(), expected);
    ExpectImageOf(subject.Image(), expected);
    EXPECT_EQ(subject.GbkText(), Utf16UnitsToGbk(expected));
    const Subject withoutImage = Subject::OfUnits(text);
    for (std::size_t start = 0; start < expected.size(); start += 3) {
      const std::size_t length = std::min<std::size_t>(5, expected.size() - start);
      const Text want = Utf16UnitsToGbk(std::u16string_view(expected).substr(start, length));
      ASSERT_EQ(subject.TextOf(start, length), want) << "from " << start;
      ASSERT_EQ(withoutImage.TextOf(start, length), want) << "from " << start;
    }
  }
}

// A text handed over has its image written over its own bytes; that must give the image, the
// code units and the texts of a borrowed one, for any bytes (zero included: the text ends there).
TEST(Subject, HandedOverTextGivesTheSameSubject) {
  std::mt19937 random(20261212);
  for (int round = 0; round < 300; ++round) {
    std::string text(static_cast<std::size_t>(random() % 300), 'x');
    for (char& c : text) c = static_cast<char>(random() % 256);
    if (round % 3 == 0)
      for (char& c : text) c = static_cast<char>(c == 0 ? 1 : c);  // mostly without a zero byte
    SCOPED_TRACE("round " + std::to_string(round));
    const Subject borrowed = Subject::WithImage(text);
    const Subject handedOver = Subject::WithImage(MakeText(text));
    ASSERT_EQ(handedOver.Image(), borrowed.Image());
    ASSERT_EQ(handedOver.Units(), borrowed.Units());
    ASSERT_EQ(handedOver.GbkText(), borrowed.GbkText());
    const Subject plain = Subject::OfUnits(MakeText(text));
    ASSERT_TRUE(plain.Image().empty());
    ASSERT_EQ(plain.Units(), borrowed.Units());
  }
}

// Any bytes at all (but zero): every lead, trail and stray byte combination decodes as the plain
// conversion does.
TEST(Subject, ArbitraryBytesDecodeAsPlainConversion) {
  std::mt19937 random(936);
  for (int round = 0; round < 200; ++round) {
    std::string text(static_cast<std::size_t>(random() % 600), 'x');
    for (char& c : text) c = static_cast<char>(1 + random() % 255);
    SCOPED_TRACE("round " + std::to_string(round));
    const Subject subject = Subject::WithImage(text);
    const std::u16string expected = GbkToUtf16Units(text);
    ASSERT_EQ(subject.Units(), expected);
    ExpectImageOf(subject.Image(), expected);
  }
}

// Long stretches of double-byte characters and of ASCII are taken sixteen bytes at a time; where
// such a stretch breaks off (a second byte below 0x80, a single high byte, a lone first byte, a
// zero) at any offset within a block, the subject must still be that of the plain conversion.
TEST(Subject, BlocksOfCharactersBreakingOffAnywhere) {
  const std::string pieces[] = {"\xD6\xD0", "\xB0\xA1", "\xFE\xFE", "\x81\x81", "\x81\x40",
                                "\xA1\x7E", "\x80",     "\xFF",     "\xD6",     "abcdefgh",
                                "x",        "@",        "\xD6@",    "\x81\x80"};
  std::mt19937 random(16);
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 60);
    for (int k = 0; k < count; ++k) {
      // Mostly the common characters, so that whole blocks of sixteen bytes occur.
      const std::size_t piece = random() % 3 == 0 ? random() % std::size(pieces) : random() % 2;
      text += pieces[piece];
    }
    if (round % 5 == 0) text.insert(random() % (text.size() + 1), 1, '\0');
    SCOPED_TRACE("round " + std::to_string(round));
    const std::u16string expected = GbkToUtf16Units(UpToFirstZero(text));
    const Subject borrowed = Subject::WithImage(text);
    ASSERT_EQ(borrowed.Units(), expected);
    ExpectImageOf(borrowed.Image(), expected);
    const Subject handedOver = Subject::WithImage(MakeText(text));
    ASSERT_EQ(handedOver.Image(), borrowed.Image());
    ASSERT_EQ(handedOver.Units(), expected);
    ASSERT_EQ(Subject::OfUnits(text).Units(), expected);
  }
}

// With an image the code units are put together from the image and the kept non-ASCII units on
// first use; whichever reading comes first (text of a stretch, the whole text, the units) gives
// what the plain conversion gives.
TEST(Subject, UnitsMadeOnFirstUseWhateverAsksFirst) {
  const std::string text =
      "a\xD6\xD0"
      "b\x80\x81@\xD6 x\xA3\xC1\xFF" +
      std::string(20, 'z') + "\xD6\xD0";
  const std::u16string expected = GbkToUtf16Units(text);
  {
    const Subject subject = Subject::WithImage(text);
    EXPECT_EQ(subject.TextOf(1, 4), Utf16UnitsToGbk(std::u16string_view(expected).substr(1, 4)));
    EXPECT_EQ(subject.Units(), expected);
  }
  {
    const Subject subject = Subject::WithImage(text);
    EXPECT_EQ(subject.GbkText(), Utf16UnitsToGbk(expected));
    EXPECT_EQ(subject.Units(), expected);
  }
  {
    const Subject subject = Subject::WithImage(text);
    EXPECT_EQ(subject.TextOf(0, 1), "a");  // an ASCII stretch comes from the image alone
    EXPECT_EQ(subject.Units(), expected);
    EXPECT_EQ(subject.Size(), expected.size());
  }
}

// A page of several megabytes takes the large-block allocation; the image, the units made from it
// and the units made directly must still be those of the plain conversion.
TEST(Subject, LargeTextGivesTheSameUnitsAndImage) {
  const std::string pieces[] = {"mail a@b.c ", "\xD6\xD0\xCE\xC4", "\x81@", "\x80", "<p>\r\n"};
  std::mt19937 random(64);
  std::string text;
  while (text.size() < (std::size_t{9} << 20)) text += pieces[random() % std::size(pieces)];
  const std::u16string expected = GbkToUtf16Units(text);
  const Subject withImage = Subject::WithImage(text);
  ASSERT_EQ(withImage.Size(), expected.size());
  ExpectImageOf(withImage.Image(), expected);
  EXPECT_TRUE(withImage.Units() == expected);
  const Subject plain = Subject::OfUnits(text);
  EXPECT_TRUE(plain.Units() == expected);
  const Subject handedOver = Subject::WithImage(MakeText(text));
  EXPECT_TRUE(handedOver.Image() == withImage.Image());
  EXPECT_TRUE(handedOver.Units() == expected);
}

// A subject made for ASCII matches is the text with the second bytes that could pass for match
// bytes turned into 0x80, at byte offsets; where a byte alone decodes to one of the match bytes
// ("?" here) it is the image with code-unit offsets instead. Neither has code units: asking for
// them, or for the text of a stretch that is not ASCII, gives the empty value.
TEST(Subject, MadeForAsciiMatchesHoldsAnImageAlone) {
  // A double-byte character with "@" for its second byte, 中, a first byte that takes the "-" after
  // it into one "?", Ａ, €, "a@b".
  const std::string text =
      "\xA1@\xD6\xD0\x81-\xA3\xC1\x80"
      "a@b";
  std::array<bool, 256> wordAndAt{};
  for (const char c : std::string("@_0123456789abcdefghijklmnopqrstuvwxyz"))
    wordAndAt[static_cast<unsigned char>(c)] = true;
  const Subject bytes = Subject::ForAsciiMatches(MakeText(text), wordAndAt);
  EXPECT_EQ(bytes.Image(),
            "\xA1\x80\xD6\xD0\x81-\xA3\xC1\x80"
            "a@b");
  EXPECT_EQ(bytes.TextOf(9, 3), "a@b");
  EXPECT_TRUE(bytes.Units().empty());
  EXPECT_EQ(bytes.TextOf(0, 2), "");
  EXPECT_EQ(bytes.TextOf(8, 2), "");
  EXPECT_TRUE(bytes.GbkText().empty());

  std::array<bool, 256> withQuestionMark = wordAndAt;
  withQuestionMark['?'] = true;
  const Subject image = Subject::ForAsciiMatches(MakeText(text), withQuestionMark);
  const Subject kept = Subject::WithImage(MakeText(text));
  EXPECT_EQ(image.Image(), kept.Image());
  EXPECT_EQ(image.TextOf(5, 3), "a@b");
  EXPECT_TRUE(image.Units().empty());
  EXPECT_EQ(image.TextOf(0, 2), "");
}

// A first byte takes the byte after it even when that is a digit or a blank ("?" for the two), so
// a match byte there is masked like any second byte: "1a@b" does not begin at the "1".
TEST(Subject, ByteImageMasksAsciiBytesTakenByAFirstByte) {
  std::array<bool, 256> wordAndAt{};
  for (const char c : std::string("@_0123456789abcdefghijklmnopqrstuvwxyz"))
    wordAndAt[static_cast<unsigned char>(c)] = true;
  const std::string text =
      "\x81"
      "1a@b \xD6"
      "2 " +
      std::string(20, 'x') +
      "\xFE"
      "3";
  const Subject bytes = Subject::ForAsciiMatches(MakeText(text), wordAndAt);
  EXPECT_EQ(bytes.Image(),
            "\x81\x80"
            "a@b \xD6\x80 " +
                std::string(20, 'x') + "\xFE\x80");
  EXPECT_EQ(bytes.TextOf(2, 3), "a@b");
}

TEST(Subject, StopsAtZeroByteAndMakesImageOnlyOnRequest) {
  const Subject withZero = Subject::WithImage(std::string_view("ab\0\xD6\xD0", 5));
  EXPECT_EQ(withZero.Units(), u"ab");
  EXPECT_EQ(withZero.Image(), "ab");
  const Subject leadBeforeZero = Subject::WithImage(std::string_view("abcdefgh\xD6\0x", 11));
  EXPECT_EQ(leadBeforeZero.Units(), u"abcdefgh?");
  const Subject noImage = Subject::OfUnits("\xD6\xD0x");
  EXPECT_EQ(noImage.Units(), u"\u4E2Dx");
  EXPECT_TRUE(noImage.Image().empty());
  const Subject empty = Subject::WithImage("");
  EXPECT_EQ(empty.Size(), 0u);
  EXPECT_TRUE(empty.GbkText().empty());
  EXPECT_TRUE(empty.Units().empty());
  const Subject zeroFirst = Subject::WithImage(std::string_view("\0\xD6\xD0", 3));
  EXPECT_EQ(zeroFirst.Size(), 0u);
  EXPECT_TRUE(zeroFirst.Units().empty());
  EXPECT_TRUE(zeroFirst.GbkText().empty());
}

}  // namespace
}  // namespace vantrel
