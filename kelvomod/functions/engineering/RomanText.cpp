#include "kelvomod/functions/engineering/RomanText.h"

#include <cmath>
#include <string>

#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

constexpr double kFirstRefusedNumber = 4000;
constexpr std::int32_t kMostSimplifiedForm = 4;

const wchar_t* const kRomanUnits[] = {L"",  L"I",  L"II",  L"III",  L"IV",
                                      L"V", L"VI", L"VII", L"VIII", L"IX"};

// The digits still to be written; a group that writes a subtractive pair
// across digits uses the lower ones up (sets them to 0) or changes them.
struct RomanDigits {
  int hundreds;
  int tens;
  int units;
  bool complete = false;  // the text needs nothing more
};

void appendRepeated(std::wstring& out, wchar_t c, int times) { out.append(times, c); }

// A digit that is neither 4 nor 9: the one letter, the five letter, and
// the five letter followed by ones.
void appendPlainDigit(std::wstring& out, int d, wchar_t one, wchar_t five) {
  if (d >= 5) out.push_back(five);
  appendRepeated(out, one, d >= 5 ? d - 5 : d);
}

// Forty (forms 1 to 4), from the units.
void appendForty(std::wstring& out, RomanDigits& r, std::int32_t form) {
  if (r.units >= 5 && r.units <= 8) {
    out += L"VL";
    r.units -= 5;
  } else if (r.units == 9) {
    out += form >= 2 ? L"IL" : L"VLIV";
    r.units = 0;
    r.complete = true;
  } else {
    out += L"XL";
  }
}

// Hundreds of 4 or 9 in forms 1 to 4; high is 'D' (400s) or 'M' (900s).
void appendSimplifiedHundreds(std::wstring& out, RomanDigits& r, std::int32_t form, wchar_t high) {
  if (r.tens <= 4) {
    out += {L'C', high};
    return;
  }
  if (r.tens <= 8) {
    out += {L'L', high};
    appendRepeated(out, L'X', r.tens - 5);
    r.tens = 0;
    return;
  }
  // tens = 9
  r.tens = 0;
  if (form == 1) {
    out += {L'L', high};
    appendForty(out, r, form);
  } else if (form == 2 || r.units <= 4) {
    out += {L'X', high};
  } else if (form == 4 && r.units == 9) {
    out += {L'I', high};
    r.units = 0;
  } else {
    out += {L'V', high};
    r.units -= 5;
  }
}

void appendTens(std::wstring& out, RomanDigits& r, std::int32_t form) {
  if (r.tens == 4) {
    if (form == 0)
      out += L"XL";
    else
      appendForty(out, r, form);
  } else if (r.tens == 9) {
    if (form == 0 || r.units <= 4) {
      out += L"XC";
    } else if (r.units <= 8) {
      out += L"VC";
      r.units -= 5;
    } else {
      out += form >= 2 ? L"IC" : L"VCIV";
      r.units = 0;
      r.complete = true;
    }
  } else {
    appendPlainDigit(out, r.tens, L'X', L'L');
  }
}

}  // namespace

void romanText(Value& result, double number, std::int32_t form) {
  if (!(number >= 0 && number < kFirstRefusedNumber) || form < 0 || form > kMostSimplifiedForm) {
    result.setError(errorvalue::value);
    return;
  }
  const int n = static_cast<int>(std::trunc(number));
  if (n == 0) {
    result.setString(L" ");
    return;
  }
  std::wstring out(n / 1000, L'M');
  RomanDigits r{n / 100 % 10, n / 10 % 10, n % 10};
  if (r.hundreds == 4 || r.hundreds == 9) {
    const wchar_t high = r.hundreds == 4 ? L'D' : L'M';
    if (form == 0)
      out += {L'C', high};
    else
      appendSimplifiedHundreds(out, r, form, high);
  } else {
    appendPlainDigit(out, r.hundreds, L'C', L'D');
  }
  if (!r.complete) appendTens(out, r, form);
  if (!r.complete) out += kRomanUnits[r.units];
  result.setString(out);
}

}  // namespace kelvo
