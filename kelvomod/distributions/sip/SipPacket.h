#pragma once
// A stochastic information packet: a header "<dist" with quoted attributes
// (name, avg, min, max, count, type, origin, ver, and any other) closed by
// ">", followed by the trial values in base64 ("single": one byte per
// value, "double": two bytes big-endian, "binary": one bit). Single and
// double values are scaled into [min, max] and adjusted so that the
// smallest is min, the largest max and the mean avg.
//
// The reader takes 8-bit text with its length and never reads past it (a
// zero character also ends the text). It checks that the text can hold the
// declared count of values before allocating them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

enum class SipEncoding : std::int32_t {
  none = 0,
  single = 1,
  doubleByte = 2,
  binary = 3,
  custom = 4
};

// The encoding named by a type text, without regard to case; none for
// another text or no text.
SipEncoding sipEncodingOf(const std::optional<std::string>& type);

class SipPacket {
 public:
  // Reads the header and decodes the values; on success reports the count
  // and the values (which the packet keeps) when asked. On failure the
  // fields already read stay.
  bool read(std::string_view text, std::int32_t* count = nullptr, const double** values = nullptr);

  // The position after the header and its trailing blanks, or npos.
  std::size_t readHeader(std::string_view text);

  // The value of a code: a byte (single), a high and a low byte (double).
  double scaleByte(std::uint8_t code) const;
  double scaleWord(std::uint8_t high, std::uint8_t low) const;
  // Pins the smallest value to min and the largest to max and moves the
  // others by one amount so that the mean is avg; a single value becomes
  // min.
  void adjustToStatistics();

  std::optional<std::string> name;
  std::optional<std::string> type;
  std::optional<std::string> origin;
  std::optional<std::string> extraText;  // the last attribute not recognised
  double ver = 1.0;
  double avg;
  double min;
  double max;
  std::int32_t declaredCount = 0;
  std::int32_t valueCount = 0;
  std::vector<double> values;

  SipPacket();

 private:
  // Each decodes valueCount values from the data at the position; false on
  // a character outside the base64 alphabet or the text ending early.
  bool decodeSingle(std::string_view data);
  bool decodeDouble(std::string_view data);
  bool decodeBinary(std::string_view data);
  // Stores one attribute's value text by its name.
  void storeAttribute(std::string_view attribute, std::string&& value, double& countNumber);
};

}  // namespace kelvo
