/*
 * Reads a distribution packet, a text made of a "<dist ...>" tag with quoted attributes followed
 * by base64 data, and turns the data into numbers. The header pass collects the attributes and
 * yields the position where the data starts. The encoding named by the type attribute then selects
 * how bytes become values, scaled between the declared min and max. For the byte and word
 * encodings a last step moves the values so that they agree with the declared statistics. Parsing
 * helpers pass a position along the text and report failure with a marker value, which has to be
 * checked before the position is used again.
 */
#include "kelvomod/distributions/sip/SipPacket.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kelvo {
namespace {

constexpr double kSipNaN = std::numeric_limits<double>::quiet_NaN();
// npos cannot be a position inside a text, so it can share the return value with real positions.
constexpr std::size_t kFailed = std::string_view::npos;
constexpr std::size_t kLongestName = 15;
constexpr std::size_t kLongestValue = 255;

bool isSipLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds a but not lowerB, which must be passed in lower case.
bool equalsIgnoringCase(std::string_view a, std::string_view lowerB) {
  if (a.size() != lowerB.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerB[i]) return false;
  return true;
}

// Blanks are spaces; a tab or line break stops the scan. The result never exceeds text.size() if
// at does not.
std::size_t skipSipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// The 6-bit value of a base64 character, or -1.
int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  // The padding character "=" ends up here too, so padding never counts as data.
  return -1;
}

// Byte j of the base64 stream in data; false when a character it needs is
// missing or outside the alphabet.
bool base64Byte(std::string_view data, std::int64_t j, std::uint8_t& out) {
  // Works out the place of byte j directly, with no state between calls. Eight bits always
  // straddle two 6-bit characters, at a bit offset of 0, 2 or 4 in the first.
  const std::int64_t bit = 8 * j;
  const auto q = static_cast<std::size_t>(bit / 6);
  const int offset = static_cast<int>(bit % 6);
  if (q + 1 >= data.size()) return false;
  const int high = base64Value(data[q]);
  const int low = base64Value(data[q + 1]);
  if (high < 0 || low < 0) return false;
  // The mask drops the bits of the first character that belong to the previous byte. "TQ" holds 19
  // and 16, so byte 0 is 19 * 4 + 1 = 77.
  out = static_cast<std::uint8_t>(((high << (offset + 2)) | (low >> (4 - offset))) & 0xFF);
  return true;
}

// The characters that byte j (0-based) of a base64 stream needs.
std::int64_t charactersForByte(std::int64_t j) { return 4 * (j / 3) + j % 3 + 2; }

// The characters that count values of the encoding need.
std::int64_t charactersForValues(SipEncoding encoding, std::int64_t count) {
  // Expects count >= 1. A binary packet counts whole groups of 24 values because the decoder reads
  // all three bytes of a group: 25 values need 8 characters.
  switch (encoding) {
    case SipEncoding::single:
      return charactersForByte(count - 1);
    case SipEncoding::doubleByte:
      return charactersForByte(2 * count - 1);
    default:
      return 4 * ((count - 1) / 24 + 1);
  }
}

// A name of 1 to 15 characters starting with a letter, ended by a blank or
// "=", then "=" between optional blanks. The position after it, or kFailed.
std::size_t readSipAttributeName(std::string_view text, std::size_t at, std::string& name) {
  at = skipSipBlanks(text, at);
  if (at >= text.size() || !isSipLetter(text[at])) return kFailed;
  name.clear();
  while (at < text.size() && text[at] != ' ' && text[at] != '=') {
    // Tested before the character is added, so a sixteenth character fails instead of being cut
    // off.
    if (text[at] == '>' || name.size() == kLongestName) return kFailed;
    name += text[at++];
  }
  at = skipSipBlanks(text, at);
  if (at >= text.size() || text[at] != '=') return kFailed;
  return skipSipBlanks(text, at + 1);
}

// A double-quoted value of at most 255 characters without ">", then
// optional blanks. The position after it, or kFailed.
std::size_t readSipText(std::string_view text, std::size_t at, std::string& value) {
  at = skipSipBlanks(text, at);
  if (at >= text.size() || text[at] != '"') return kFailed;
  ++at;
  value.clear();
  // There is no escape, so the next quote ends the value, and a text that stops before it fails.
  while (at < text.size() && text[at] != '"') {
    if (text[at] == '>' || value.size() == kLongestValue) return kFailed;
    value += text[at++];
  }
  if (at >= text.size()) return kFailed;
  return skipSipBlanks(text, at + 1);
}

// The longest leading decimal number of the text (sign, digits, fraction,
// exponent); 0 when there is none.
double readSipNumber(std::string_view text) {
  // Finds the extent of the number by hand and lets from_chars convert that part: "12abc" gives
  // 12, while "inf" or a leading blank gives 0 for want of a digit.
  std::size_t at = 0;
  const bool plus = !text.empty() && text[0] == '+';
  if (plus || (!text.empty() && text[0] == '-')) ++at;
  const auto digitsFrom = [&text](std::size_t i) {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i;
  };
  std::size_t end = digitsFrom(at);
  bool anyDigit = end > at;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fractionEnd = digitsFrom(end + 1);
    anyDigit = anyDigit || fractionEnd > end + 1;
    end = fractionEnd;
  }
  if (!anyDigit) return 0.0;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const std::size_t exponentEnd = digitsFrom(exponent);
    // An exponent mark without digits is left out of the number, so "3e+" reads as 3.
    if (exponentEnd > exponent) end = exponentEnd;
  }
  // from_chars takes a leading minus but no plus, so the plus is stepped over.
  const std::size_t start = plus ? 1 : 0;
  double value = 0.0;
  const auto result =
      std::from_chars(text.data() + start, text.data() + end, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the double range: too small (a negative exponent, or no whole
    // part without an exponent) gives zero, too large infinity.
    const std::size_t mark = text.find_first_of("eE", at);
    // The mark may lie in the text behind the number, hence the comparison with end. 1e-400
    // becomes 0 and 1e400 infinity.
    const bool negativeExponent = mark < end && text[mark + 1] == '-';
    const std::size_t wholeEnd = digitsFrom(at);
    bool wholeIsZero = true;
    for (std::size_t i = at; i < wholeEnd; ++i) wholeIsZero = wholeIsZero && text[i] == '0';
    const bool tiny = negativeExponent || (mark >= end && wholeIsZero);
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    if (text[0] == '-') value = -value;
  }
  return value;
}

}  // namespace

SipEncoding sipEncodingOf(const std::optional<std::string>& type) {
  // A missing type and an unknown one both give none, which read refuses, as it does custom.
  if (!type) return SipEncoding::none;
  if (equalsIgnoringCase(*type, "single")) return SipEncoding::single;
  if (equalsIgnoringCase(*type, "double")) return SipEncoding::doubleByte;
  if (equalsIgnoringCase(*type, "binary")) return SipEncoding::binary;
  if (equalsIgnoringCase(*type, "custom")) return SipEncoding::custom;
  return SipEncoding::none;
}

// NaN stands for a statistic not given; readHeader refuses a packet that still has one.
SipPacket::SipPacket() : avg(kSipNaN), min(kSipNaN), max(kSipNaN) {}

// A repeated attribute overwrites the earlier value, and names not listed share extraText, where
// the last one stays. The count goes to the caller's variable because its range is checked after
// the tag has closed.
void SipPacket::storeAttribute(std::string_view attribute, std::string&& value,
                               double& countNumber) {
  if (equalsIgnoringCase(attribute, "name")) {
    name = std::move(value);
  } else if (equalsIgnoringCase(attribute, "avg")) {
    avg = readSipNumber(value);
  } else if (equalsIgnoringCase(attribute, "min")) {
    min = readSipNumber(value);
  } else if (equalsIgnoringCase(attribute, "max")) {
    max = readSipNumber(value);
  } else if (equalsIgnoringCase(attribute, "count")) {
    countNumber = readSipNumber(value);
  } else if (equalsIgnoringCase(attribute, "type")) {
    type = std::move(value);
  } else if (equalsIgnoringCase(attribute, "origin")) {
    origin = std::move(value);
  } else if (equalsIgnoringCase(attribute, "ver")) {
    ver = readSipNumber(value);
  } else {
    extraText = std::move(value);
  }
}

std::size_t SipPacket::readHeader(std::string_view text) {
  std::size_t at = skipSipBlanks(text, 0);
  if (at >= text.size() || text[at] != '<') return kFailed;
  at = skipSipBlanks(text, at + 1);
  // at is at most text.size(), so the subtraction cannot wrap.
  if (text.size() - at < 4 || !equalsIgnoringCase(text.substr(at, 4), "dist")) return kFailed;
  at += 4;
  // Clearing starts once the tag is recognised: a text without it leaves these fields alone,
  // whereas a later failure leaves them partly filled.
  name.reset();
  type.reset();
  origin.reset();
  avg = min = max = kSipNaN;
  declaredCount = 0;
  double countNumber = 0.0;
  std::string attribute;
  std::string value;
  while (at < text.size() && text[at] != '>') {
    at = readSipAttributeName(text, at, attribute);
    if (at == kFailed) return kFailed;
    // Clears value before filling it, so the string can be reused after storeAttribute has moved
    // from it.
    at = readSipText(text, at, value);
    if (at == kFailed) return kFailed;
    storeAttribute(attribute, std::move(value), countNumber);
  }
  if (at >= text.size()) return kFailed;
  at = skipSipBlanks(text, at + 1);
  // A count that a 32-bit count cannot hold declares nothing.
  if (countNumber > 0.0 && countNumber < 2147483648.0)
    declaredCount = static_cast<std::int32_t>(countNumber);
  // A count such as 0.5 passes the range test but truncates to 0 and is refused here.
  if (!std::isfinite(avg) || !std::isfinite(min) || !std::isfinite(max) || declaredCount <= 0)
    return kFailed;
  return at;
}

// From version 1.1 on code 255 maps exactly to max. Before that the range is one wider and split
// into 256 steps: with min 0 and max 10, code 255 gives 11 * 255 / 256, about 10.96, which lies
// above max.
double SipPacket::scaleByte(std::uint8_t code) const {
  if (ver >= 1.1) return min + (max - min) * code / 255.0;
  return min + (max - min + 1.0) * code / 256.0;
}

// The same two rules for 16 bits with the high byte first; 65535 is 256 * 255 + 255.
double SipPacket::scaleWord(std::uint8_t high, std::uint8_t low) const {
  if (ver >= 1.1) return min + (max - min) * (256.0 * high + low) / 65535.0;
  return min + (max - min + 1.0) * (high / 256.0 + low / 65536.0);
}

// Like the other decoders, writes into values, which must already hold valueCount elements; on
// false the elements before the failure are already written.
bool SipPacket::decodeSingle(std::string_view data) {
  for (std::int32_t i = 0; i < valueCount; ++i) {
    std::uint8_t code = 0;
    if (!base64Byte(data, i, code)) return false;
    values[i] = scaleByte(code);
  }
  return true;
}

bool SipPacket::decodeDouble(std::string_view data) {
  for (std::int32_t i = 0; i < valueCount; ++i) {
    std::uint8_t high = 0;
    std::uint8_t low = 0;
    // Value i takes bytes 2i and 2i + 1; widening before the doubling keeps the index from
    // overflowing 32 bits.
    if (!base64Byte(data, 2 * std::int64_t{i}, high) ||
        !base64Byte(data, 2 * std::int64_t{i} + 1, low))
      return false;
    values[i] = scaleWord(high, low);
  }
  return true;
}

bool SipPacket::decodeBinary(std::string_view data) {
  constexpr std::int32_t kBitsPerGroup = 24;
  for (std::int32_t group = 0; group * kBitsPerGroup < valueCount; ++group) {
    std::uint8_t bytes[3];
    for (int b = 0; b < 3; ++b)
      if (!base64Byte(data, 3 * std::int64_t{group} + b, bytes[b])) return false;
    for (std::int32_t bit = 0; bit < kBitsPerGroup; ++bit) {
      const std::int32_t i = group * kBitsPerGroup + bit;
      if (i >= valueCount) break;
      // The highest bit of a byte comes first.
      values[i] = (bytes[bit / 8] >> (7 - bit % 8)) & 1 ? 1.0 : 0.0;
    }
  }
  return true;
}

// Pins one smallest value to min and one largest to max, then shifts the others equally so that
// the mean becomes avg. Values 1, 2, 2, 3 with min 0, max 4 and avg 2.25 become 0, 2, 2, 4 with
// mean 2; the shift is 0.25 * 4 / 2 = 0.5, giving 0, 2.5, 2.5, 4.
void SipPacket::adjustToStatistics() {
  const std::int32_t n = valueCount;
  // A single value cannot be pinned to both ends, so it takes min.
  if (n == 1) {
    values[0] = min;
    return;
  }
  double lo = values[0];
  double hi = values[0];
  for (double v : values) {
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
  }
  std::int32_t pinnedMin = -1;
  std::int32_t pinnedMax = -1;
  std::int32_t pinned = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    // Just the first of several equal extremes is pinned; the others take part in the shift.
    if (values[i] == lo && pinnedMin < 0) {
      values[i] = min;
      pinnedMin = i;
      ++pinned;
    }
    if (values[i] == hi && pinnedMax < 0) {
      values[i] = max;
      pinnedMax = i;
      ++pinned;
    }
  }
  double sum = 0.0;
  for (double v : values) sum += v;
  const double mean = sum / n;
  // With every value pinned there is nothing left to move.
  const double shift = n > pinned ? (avg - mean) * n / (n - pinned) : 0.0;
  for (double& v : values) v += shift;
  // The shift went over the pinned values too, so they are put back.
  if (pinnedMin >= 0) values[pinnedMin] = min;
  if (pinnedMax >= 0) values[pinnedMax] = max;
}

// Fills count and valuesOut on success alone, and either may be null. The pointer refers to the
// packet's own storage and holds until the next read reassigns it or the packet goes away. A
// failed read may already have replaced the header fields and values.
bool SipPacket::read(std::string_view text, std::int32_t* count, const double** valuesOut) {
  // A zero character ends the text.
  text = text.substr(0, text.find('\0'));
  const std::size_t at = readHeader(text);
  if (at == kFailed) return false;
  const SipEncoding encoding = sipEncodingOf(type);
  if (encoding == SipEncoding::none || encoding == SipEncoding::custom) return false;
  const std::string_view data = text.substr(at);
  // The text must hold the declared values before any memory is taken.
  if (charactersForValues(encoding, declaredCount) > static_cast<std::int64_t>(data.size()))
    return false;
  valueCount = declaredCount;
  // Gives the decoders the elements they write by index.
  values.assign(valueCount, 0.0);
  bool decoded = false;
  switch (encoding) {
    case SipEncoding::single:
      decoded = decodeSingle(data);
      break;
    case SipEncoding::doubleByte:
      decoded = decodeDouble(data);
      break;
    default:
      decoded = decodeBinary(data);
      break;
  }
  if (!decoded) return false;
  // Binary values are exactly 0 or 1, and shifting them towards a mean would spoil that.
  if (encoding != SipEncoding::binary) adjustToStatistics();
  if (count) *count = valueCount;
  if (valuesOut) *valuesOut = values.data();
  return true;
}

}  // namespace kelvo
