#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvomod/distributions/sip/SipPacket.h"

namespace kelvo {
namespace {

// The values of a packet read from the text; empty when the read fails.
std::vector<double> readSipValues(const std::string& text) {
  SipPacket packet;
  std::int32_t count = 0;
  const double* values = nullptr;
  if (!packet.read(text, &count, &values)) return {};
  EXPECT_EQ(count, packet.valueCount);
  return std::vector<double>(values, values + count);
}

TEST(SipPacketTest, SingleEncodingScalesAndAdjusts) {
  // Bytes 0, 64, 128, 255.
  const struct {
    std::string text;
    std::vector<double> expected;
  } cases[] = {
      {R"(<dist avg="0.5" min="0" max="1" count="4" type="single" ver="1.1">AECA/w==)",
       {0, 0.37450980392156863, 0.6254901960784314, 1}},
      // Without ver: the old scaling (max - min + 1) b / 256.
      {R"(<dist avg="0.5" min="0" max="1" count="4" type="single">AECA/w==)", {0, 0.25, 0.75, 1}},
      // Bytes 0, 128, 255: the middle value moves by 1 to make the mean 128.
      {R"(<dist name="x" avg="128" min="0" max="255" count="3" type="single" ver="1.1">AID/)",
       {0, 129, 255}},
      // Upper case everywhere; blanks around the parts; a closing tag after the data.
      {R"(  <  DIST  AVG = "0.5"  MIN="0" MAX="1" COUNT="4" TYPE="SiNgLe" VER="1.1" >  AECA/w==</dist>)",
       {0, 0.37450980392156863, 0.6254901960784314, 1}},
      // A count of 2.9 declares two values; the rest of the data is ignored.
      {R"(<dist avg="0.5" min="0" max="1" count="2.9" type="single" ver="1.1">AECA/w==)", {0, 1}},
      // One value: pinned to min.
      {R"(<dist avg="0.5" min="0.25" max="1" count="1" type="single" ver="1.1">gA)", {0.25}},
  };
  for (const auto& c : cases) {
    const std::vector<double> values = readSipValues(c.text);
    ASSERT_EQ(values.size(), c.expected.size()) << c.text;
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_NEAR(values[i], c.expected[i], 1e-15) << c.text << " " << i;
  }
}

TEST(SipPacketTest, DoubleAndBinaryEncodings) {
  // Codes 0, 0x8000, 0xFFFF: the middle is moved so that the mean is 0.5.
  const std::vector<double> words = readSipValues(
      R"(<dist avg="0.5" min="0" max="1" count="3" type="double" ver="1.1">AACAAP//)");
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0], 0.0);
  EXPECT_NEAR(words[1], 0.5, 1e-15);
  EXPECT_EQ(words[2], 1.0);
  SipPacket packet;
  packet.ver = 1.1;
  packet.min = 0;
  packet.max = 1;
  EXPECT_DOUBLE_EQ(packet.scaleWord(0x80, 0x00), 32768.0 / 65535);
  packet.ver = 1.0;
  EXPECT_DOUBLE_EQ(packet.scaleWord(0x80, 0x40), 2 * (0.5 + 64.0 / 65536));
  EXPECT_DOUBLE_EQ(packet.scaleByte(255), 2 * 255.0 / 256);

  // Bytes 255, 0, 0: eight ones, then zeros; no adjustment to avg.
  const std::vector<double> bits =
      readSipValues(R"(<dist avg="7" min="3" max="9" count="10" type="binary">/wAA)");
  const std::vector<double> expected = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
  EXPECT_EQ(bits, expected);
}

TEST(SipPacketTest, HeaderFieldsAndNumbers) {
  SipPacket packet;
  ASSERT_TRUE(packet.read(
      R"(<dist name="Sales" origin="survey" note="a" other="b" avg="0.5e0kg" min="-1" max="+2" count="4" type="single" ver="1.1">AECA/w==)"));
  EXPECT_EQ(packet.name, "Sales");
  EXPECT_EQ(packet.origin, "survey");
  EXPECT_EQ(packet.extraText, "b");
  EXPECT_EQ(packet.type, "single");
  EXPECT_EQ(packet.avg, 0.5);
  EXPECT_EQ(packet.min, -1.0);
  EXPECT_EQ(packet.max, 2.0);
  EXPECT_EQ(packet.declaredCount, 4);
  EXPECT_EQ(packet.ver, 1.1);
  // No leading number reads as 0.
  SipPacket zero;
  ASSERT_TRUE(zero.read(R"(<dist avg="mean" min="0" max="1" count="2" type="single">AP8=)"));
  EXPECT_EQ(zero.avg, 0.0);
}

TEST(SipPacketTest, EncodingNames) {
  const struct {
    const char* type;
    SipEncoding encoding;
  } cases[] = {{"single", SipEncoding::single}, {"DOUBLE", SipEncoding::doubleByte},
               {"Binary", SipEncoding::binary}, {"custom", SipEncoding::custom},
               {"singles", SipEncoding::none},  {"", SipEncoding::none}};
  for (const auto& c : cases) EXPECT_EQ(sipEncodingOf(std::string(c.type)), c.encoding) << c.type;
  EXPECT_EQ(sipEncodingOf(std::nullopt), SipEncoding::none);
}

TEST(SipPacketTest, LimitsOfNamesAndValues) {
  const std::string head = R"(<dist avg="0.5" min="0" max="1" count="2" type="single" )";
  const std::string tail = ">AP8=";
  EXPECT_EQ(readSipValues(head + "n" + std::string(14, 'x') + R"(="v")" + tail).size(), 2u);
  EXPECT_TRUE(readSipValues(head + "n" + std::string(15, 'x') + R"(="v")" + tail).empty());
  EXPECT_EQ(readSipValues(head + R"(note=")" + std::string(255, 'v') + "\"" + tail).size(), 2u);
  EXPECT_TRUE(readSipValues(head + R"(note=")" + std::string(256, 'v') + "\"" + tail).empty());
}

TEST(SipPacketTest, RejectsMalformedPackets) {
  const char* cases[] = {
      // Not a packet.
      "",
      "dist avg=\"0.5\"",
      R"(<dost avg="0.5" min="0" max="1" count="4" type="single">AECA/w==)",
      // Attributes: missing quote, "=" or ">", a name not starting with a letter,
      // ">" inside a value, the text ending in a value.
      R"(<dist avg=0.5" min="0" max="1" count="4" type="single">AECA/w==)",
      R"(<dist avg "0.5" min="0" max="1" count="4" type="single">AECA/w==)",
      R"(<dist avg="0.5" min="0" max="1" count="4" type="single" AECA/w==)",
      R"(<dist 1avg="0.5" min="0" max="1" count="4" type="single">AECA/w==)",
      R"(<dist avg="0.5" min="0" max="1" count="4" type="sin>gle">AECA/w==)",
      R"(<dist avg="0.5" min="0" max="1" count="4" type="single)",
      // Required statistics and count.
      R"(<dist min="0" max="1" count="4" type="single">AECA/w==)",
      R"(<dist avg="0.5" min="0" max="1e999" count="4" type="single">AECA/w==)",
      R"(<dist avg="0.5" min="0" max="1" type="single">AECA/w==)",
      R"(<dist avg="0.5" min="0" max="1" count="0" type="single">AECA/w==)",
      R"(<dist avg="0.5" min="0" max="1" count="-3" type="single">AECA/w==)",
      // Encodings: none, unknown, recognised but not read.
      R"(<dist avg="0.5" min="0" max="1" count="4">AECA/w==)",
      R"(<dist avg="0.5" min="0" max="1" count="4" type="text">AECA/w==)",
      R"(<dist avg="0.5" min="0" max="1" count="4" type="custom">AECA/w==)",
      // Data: one character short, characters outside the alphabet.
      R"(<dist avg="0.5" min="0" max="1" count="4" type="single">AECA/)",
      R"(<dist avg="0.5" min="0" max="1" count="4" type="single">AE*A/w==)",
      R"(<dist avg="0.5" min="0" max="1" count="4" type="single">AEC
A/w==)",
      R"(<dist avg="0.5" min="0" max="1" count="2" type="double">AAC=)",
      R"(<dist avg="0.5" min="0" max="1" count="10" type="binary">/wA)",
  };
  for (const char* text : cases) EXPECT_TRUE(readSipValues(text).empty()) << text;
}

TEST(SipPacketTest, HugeCountsAllocateNothing) {
  for (const char* count : {"1e12", "3000000000", "2147483647", "5"}) {
    SipPacket packet;
    const std::string text = std::string(R"(<dist avg="0.5" min="0" max="1" count=")") + count +
                             R"(" type="single">AECA)";
    EXPECT_FALSE(packet.read(text)) << count;
    EXPECT_TRUE(packet.values.empty()) << count;
  }
}

TEST(SipPacketTest, TextEndsAtItsLengthOrAZeroCharacter) {
  const std::string whole = R"(<dist avg="0.5" min="0" max="1" count="4" type="single">AECA/w==)";
  SipPacket packet;
  EXPECT_FALSE(packet.read(std::string_view(whole).substr(0, whole.size() - 4)));
  std::string withZero = whole;
  withZero[whole.size() - 4] = '\0';
  EXPECT_FALSE(packet.read(withZero));
  EXPECT_TRUE(packet.read(whole));
}

}  // namespace
}  // namespace kelvo
