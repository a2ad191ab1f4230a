/*
 * Splits the reading of a number format section over several token handlers, one class for each
 * kind of section. A handler takes a token in, refuses it with kFormatInvalid, or asks through
 * askSwitch for another FormatKind; the formatter of that kind then starts from the previous one
 * in initFrom. The fixed, scientific and fraction classes share the digit counts and positions of
 * their common base, so what was read before a switch can be carried on. Once the section is read,
 * format renders the value from the collected state.
 */
#pragma once
// The formatters a format section turns into: fixed numbers, scientific
// numbers, fractions, the keyword "General", the "@" text section and dates
// and times. Each reads on from the formatter it takes over from and
// renders the value with its format operation.

#include "kelvomod/functions/text/CFormatter.h"

namespace kelvo {

// The start of the number kinds: an exponent or a slash turns it into a scientific or fraction
// formatter, while date codes, AM/PM and "@" make the section invalid.
class CFixedNumberFormatter : public CFormatter {
 public:
  FormatKind kind() const override { return FormatKind::FixedNumber; }
  bool initFrom(CFormatter& previous) override;
  bool format(std::wstring& out) override;

  int onHour() override { return kFormatInvalid; }
  int onMinute() override { return kFormatInvalid; }
  int onSecond() override { return kFormatInvalid; }
  int onYear() override { return kFormatInvalid; }
  int onDay() override { return kFormatInvalid; }
  int onThousandsSeparator() override;
  // The scientific and fraction classes must override onExponent and onSlash, or they would ask
  // for a switch again in the middle of their own pattern.
  int onExponent() override { return askSwitch(FormatKind::Scientific); }
  int onSlash() override { return askSwitch(FormatKind::Fraction); }
  int onDecimalSeparator() override;
  // The three placeholders differ only in the kind passed on, so a derived class changes the
  // treatment of them all by overriding addDigit alone.
  int onZero() override { return addDigit(DigitZero); }
  int onHash() override { return addDigit(DigitHash); }
  int onQuestion() override { return addDigit(DigitQuestion); }
  int onAmPm() override { return kFormatInvalid; }
  int onGeneral() override;
  int onAt() override { return kFormatInvalid; }
  int onElapsedBracket() override;

  // Position 0 is a valid place for the separator, so only the negative start value means that
  // none was read.
  bool hasDecimalSeparator() const { return decimalPos_ >= 0; }

 protected:
  virtual int addDigit(std::uint32_t kind);
  // Accepts the fixed formatter or a class derived from it, the types that hold the fields below.
  void takeFixedFields(const CFixedNumberFormatter& fixed);

  std::int32_t scalingCount_ = 0;
  std::int32_t integerCount_ = 0;
  std::int32_t fractionCount_ = 0;
  // -1 stands for "not met yet" in the position fields here and in the derived classes; the counts
  // start at 0 instead.
  std::int32_t firstDigitPos_ = -1;
  std::int32_t decimalPos_ = -1;
};

// Keeps the fixed fields of its base and adds positions of its own for the exponent. A slash is
// refused here, so a scientific section cannot become a fraction.
class CScientificNumberFormatter : public CFixedNumberFormatter {
 public:
  FormatKind kind() const override { return FormatKind::Scientific; }
  bool initFrom(CFormatter& previous) override;
  bool format(std::wstring& out) override;

  int onThousandsSeparator() override;
  int onExponent() override;
  int onSlash() override { return kFormatInvalid; }
  int onDecimalSeparator() override;

 protected:
  int addDigit(std::uint32_t kind) override;

 private:
  std::int32_t exponentToken_ = 0;
  std::int32_t exponentDecimalPos_ = -1;
  std::int32_t exponentFirstDigitPos_ = -1;
};

// Refuses an exponent and a decimal separator, both of which the fixed base accepts or answers
// with a switch, so a section that became a fraction cannot turn scientific.
class CFractionFormatter : public CFixedNumberFormatter {
 public:
  FormatKind kind() const override { return FormatKind::Fraction; }
  bool initFrom(CFormatter& previous) override;
  bool format(std::wstring& out) override;

  int onThousandsSeparator() override;
  int onExponent() override { return kFormatInvalid; }
  int onSlash() override;
  int onDecimalSeparator() override { return kFormatInvalid; }

 protected:
  int addDigit(std::uint32_t kind) override;

 private:
  std::int32_t wholeLastDigitPos_ = -1;
  std::int32_t m_nDenomFirstDigitPos = -1;
  std::int32_t numeratorFirstDigitPos_ = -1;
  std::int32_t slashPos_ = -1;
};

// Has no format of its own and renders with the inherited one. onExponent and onSlash are not
// overridden either, so CFormatter decides about them, unlike the digits and date codes refused
// here.
class CGeneralFormatter : public CFormatter {
 public:
  FormatKind kind() const override { return FormatKind::General; }
  bool initFrom(CFormatter& previous) override;

  int onHour() override { return kFormatInvalid; }
  int onMinute() override { return kFormatInvalid; }
  int onSecond() override { return kFormatInvalid; }
  int onYear() override { return kFormatInvalid; }
  int onDay() override { return kFormatInvalid; }
  int onThousandsSeparator() override;
  int onPercent() override { return kFormatInvalid; }
  int onDecimalSeparator() override { return kFormatInvalid; }
  int onZero() override { return kFormatInvalid; }
  int onHash() override { return kFormatInvalid; }
  int onQuestion() override { return kFormatInvalid; }
  int onAmPm() override;
  int onAt() override { return kFormatInvalid; }
  int onElapsedBracket() override;
};

// Takes over the refusals of digits and date codes from CGeneralFormatter, but lifts the one for
// "@".
class CTextFormatter : public CGeneralFormatter {
 public:
  FormatKind kind() const override { return FormatKind::Text; }
  bool initFrom(CFormatter& previous) override;
  bool format(std::wstring& out) override { return formatAsGeneral(out); }

  int onGeneral() override;
  // A further "@" is accepted without recording anything in this class.
  int onAt() override { return kFormatHandled; }
};

// The counterpart of the number formatters: date codes are collected, digit placeholders and
// percent refused.
class CDateTimeFormatter : public CFormatter {
 public:
  FormatKind kind() const override { return FormatKind::DateTime; }
  bool initFrom(CFormatter& previous) override;
  bool format(std::wstring& out) override;

  int onHour() override { return addDateCode(Hour); }
  // The same code can mean minutes or months, so it is stored under a joint kind and settled in
  // emitMinuteOrMonth, which is given its index.
  int onMinute() override { return addDateCode(MinuteOrMonth); }
  int onSecond() override { return addDateCode(Second); }
  int onYear() override { return addDateCode(Year); }
  int onDay() override { return addDateCode(Day); }
  int onThousandsSeparator() override;
  // A slash stands between date parts here and must not ask for a fraction as it does in the fixed
  // formatter.
  int onSlash() override { return literal(); }
  int onPercent() override { return kFormatInvalid; }
  int onDecimalSeparator() override { return literal(); }
  int onZero() override { return kFormatInvalid; }
  int onHash() override { return kFormatInvalid; }
  int onQuestion() override { return kFormatInvalid; }
  int onAmPm() override;
  int onGeneral() override;
  int onAt() override { return kFormatInvalid; }
  int onElapsedBracket() override;

  // 0 (Sunday) to 6 (Saturday).
  static std::int32_t weekdayOf(std::int32_t month, std::int32_t day, std::int32_t year);

 private:
  int addDateCode(std::uint32_t kind);
  bool splitDateSerial(double serial);
  void emitTwoDigits(std::int32_t v, std::int32_t run);
  void emitMinuteOrMonth(std::int32_t index, std::int32_t run);
  void emitName(std::wstring_view name) { appendText(name); }
  void emitElapsed(std::uint32_t kind, std::int32_t run);

  std::int32_t month_ = 0;
  std::int32_t year_ = 0;
  std::int32_t day_ = 0;
  std::int32_t hour_ = 0;
  std::int32_t second_ = 0;
  std::int32_t minute_ = 0;
  // A double, because 32 bits are too few: day 45000 is already 45000 * 86400 = 3888000000
  // seconds.
  double totalSeconds_ = 0;  // whole seconds since serial 0, rounded as the clock is
};

}  // namespace kelvo
