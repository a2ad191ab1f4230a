#pragma once
// The number format engine: one double rendered as text under a number
// format such as '#,##0.00;(#,##0.00)' or 'yyyy-mm-dd h:mm AM/PM'.
//
// Each section (the text between ";") is read by an analysing CFormatter
// that turns format characters into tokens until the first character that
// decides the section's kind; it then hands its state to the formatter of
// that kind, which reads on (a fixed-number formatter may hand over to a
// scientific or a fraction formatter). The last formatter of the chain
// renders the value with its format operation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

// The separators of one rendering; the defaults "," and "." are replaced by
// the first characters of the locale's settings.
struct FormatContext {
  FormatContext();
  wchar_t thousandsSeparator = L',';
  wchar_t decimalSeparator = L'.';
};

enum class FormatKind : std::int32_t {
  Undetermined = 1,
  FixedNumber = 2,
  Fraction = 3,
  General = 4,
  Scientific = 5,
  DateTime = 6,
  Text = 7,
};

enum FormatTokenKind : std::uint32_t {
  DigitZero = 0,
  DigitHash = 1,
  DigitQuestion = 2,
  DecimalSeparator = 4,
  ThousandsSeparator = 5,
  ExponentMark = 6,
  Percent = 7,
  Second = 8,
  Hour = 10,
  Day = 11,
  Year = 13,
  MinuteOrMonth = 14,
  AmPm = 15,
  QuotedText = 21,
  UnderscoreSpace = 22,
  Neutral = 23,
  Spaces = 24,
  Fill = 25,
  EscapedChar = 26,
  LiteralChar = 27,
  FractionSlash = 28,
  GeneralNumber = 29,
  ElapsedSeconds = 30,
  ElapsedMinutes = 31,
  ElapsedHours = 32,
  Currency = 33,
};

struct FormatToken {
  std::uint32_t kind;
  std::int32_t value;
  std::int32_t value2;
};

bool isDigitPlaceholder(std::uint32_t kind);

// What a character handler answers.
inline constexpr int kFormatInvalid = 0;
inline constexpr int kFormatSwitch = 1;
inline constexpr int kFormatHandled = 2;
inline constexpr int kFormatNotThisForm = 3;

// Flag bits of a formatter.
inline constexpr std::uint32_t kFlagElapsed = 1u << 0;
inline constexpr std::uint32_t kFlagCondition = 1u << 1;
inline constexpr std::uint32_t kFlagColour = 1u << 2;
inline constexpr std::uint32_t kFlagSelected = 1u << 3;
inline constexpr std::uint32_t kFlagGeneral = 1u << 4;
inline constexpr std::uint32_t kFlagCurrency = 1u << 5;

// Condition operator bits.
inline constexpr std::uint32_t kConditionGreater = 1u << 0;
inline constexpr std::uint32_t kConditionLess = 1u << 1;
inline constexpr std::uint32_t kConditionEqual = 1u << 2;

class CDecNumber;

class CFormatter {
 public:
  virtual ~CFormatter() = default;
  virtual FormatKind kind() const { return FormatKind::Undetermined; }
  virtual bool initFrom(CFormatter& /*previous*/) { return false; }
  virtual bool format(std::wstring& out);

  // Character handlers: kFormatInvalid, kFormatSwitch (to formatKind_),
  // kFormatHandled or, for the bracket forms, kFormatNotThisForm.
  virtual int onHour() { return askSwitch(FormatKind::DateTime); }
  virtual int onMinute() { return askSwitch(FormatKind::DateTime); }
  virtual int onSecond() { return askSwitch(FormatKind::DateTime); }
  virtual int onYear() { return askSwitch(FormatKind::DateTime); }
  virtual int onDay() { return askSwitch(FormatKind::DateTime); }
  virtual int onThousandsSeparator();
  virtual int onExponent() { return kFormatInvalid; }
  virtual int onSlash() { return kFormatInvalid; }
  virtual int onPercent();
  virtual int onDecimalSeparator() { return askSwitch(FormatKind::FixedNumber); }
  virtual int onZero() { return askSwitch(FormatKind::FixedNumber); }
  virtual int onHash() { return askSwitch(FormatKind::FixedNumber); }
  virtual int onQuestion() { return askSwitch(FormatKind::FixedNumber); }
  virtual int onAmPm();
  virtual int onGeneral();
  virtual int onAt();
  virtual int onElapsedBracket();
  virtual int endSection() { return kFormatHandled; }

  bool init(double value, const wchar_t* text, std::int32_t length, wchar_t decimalSeparator,
            wchar_t thousandsSeparator);
  int parseSection();
  int dispatchFormatChar(wchar_t c);
  bool formatAsGeneral(std::wstring& out);

  std::int32_t getFormatPos() const { return m_nFormatPos; }
  bool hasCondition() const { return (flags_ & kFlagCondition) != 0; }
  bool isSelected() const { return (flags_ & kFlagSelected) != 0; }
  void select() { flags_ |= kFlagSelected; }
  std::uint32_t conditionOperator() const { return conditionOperator_; }
  void negateValue() { value_ = -value_; }
  FormatKind requestedKind() const { return formatKind_; }

 protected:
  // Character reader.
  void advance();
  void retreat();
  wchar_t currentChar() const { return ch_; }
  std::int32_t currentPos() const { return m_nFormatPos - 1; }
  void moveTo(std::int32_t pos);  // pos becomes the current character
  wchar_t charAt(std::int32_t pos) const {
    return pos >= 0 && pos < m_cFormatLen ? m_pwchFormat[pos] : 0;
  }
  bool matchKeyword(const wchar_t* word);
  // The run of characters equal to c (either case for letters) from the
  // current one; reads to its last character.
  std::int32_t countRun(bool ignoreCase);

  // Token list.
  void addToken(std::uint32_t kind) { addTokenWithRange(kind, 0, 0); }
  void addTokenWithValue(std::uint32_t kind, std::int32_t value) {
    addTokenWithRange(kind, value, 0);
  }
  void addTokenWithRange(std::uint32_t kind, std::int32_t value, std::int32_t value2);
  std::int32_t tokenCount() const { return static_cast<std::int32_t>(tokens_.size()); }
  void copyFrom(CFormatter& previous);
  int askSwitch(FormatKind kind);
  int literal();

  // Result buffer: position 0 holds the "-" that the negative flag shows.
  void beginResult();
  void appendChar(wchar_t c) { result_.push_back(c); }
  void appendText(std::wstring_view text) { result_.append(text); }
  void endResult(std::wstring& out);
  void emitToken(bool forward, std::int32_t index);
  void emitGeneralNumber();
  // Writes the tokens first..last with the digits of number placed;
  // mantissa selects the scientific padding of integer positions.
  void placeDigits(const CDecNumber& number, std::int32_t decimalPos, std::int32_t firstDigitPos,
                   std::int32_t firstToken, std::int32_t lastToken, bool mantissa = false);
  void emitGroupSeparator(std::int32_t written);

  // Bracket forms after "[".
  int parseBracket();
  int parseColour(std::int32_t start);
  int parseCondition(std::int32_t start);
  int parseCurrency(std::int32_t start);
  // Reads an elapsed form "[h]", "[mm]", "[ss]" from start: the token kind
  // and run, 0 when the bracket is no elapsed form, -1 when it is malformed.
  int readElapsedForm(std::int32_t start, std::uint32_t& tokenKind, std::int32_t& run);
  bool skipToBracketEnd();

  wchar_t ch_ = 0;
  const wchar_t* m_pwchFormat = nullptr;
  std::int32_t m_nFormatPos = 0;
  double value_ = 0;
  std::int32_t m_cFormatLen = 0;
  std::vector<FormatToken> tokens_;
  std::int32_t percentCount_ = 0;
  FormatKind formatKind_ = FormatKind::Undetermined;
  std::wstring result_;
  std::uint32_t flags_ = 0;
  bool negative_ = false;
  std::uint32_t conditionOperator_ = 0;
  wchar_t thousandsSeparator_ = L',';
  wchar_t decimalSeparator_ = L'.';
  bool twelveHourClock_ = false;
  bool grouping_ = false;  // thousands separators between integer digit groups
};

// Renders value under format into out; false (out untouched) when the
// format is invalid or the rendering failed.
bool formatWithSections(const FormatContext& context, double value, const std::wstring& format,
                        std::wstring& out);

// The formatter of the kind that previous asks for, having taken over its
// state; null when the takeover is refused.
std::unique_ptr<CFormatter> createSectionFormatter(CFormatter& previous);

}  // namespace kelvo
