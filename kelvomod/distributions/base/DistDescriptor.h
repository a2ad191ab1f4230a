#pragma once
// The fixed description of a distribution class: its worksheet function
// name, display name and help text, and for each parameter (in parameter
// order) its ParamCode, spreadsheet-style name, mathematical symbol and least
// and greatest admissible values. The class operations that report these
// write them from the class's descriptor with the helpers below; a null
// output writes nothing.

#include <cstdint>
#include <span>
#include <string>

namespace kelvo {

// The role of a parameter, for example 13 a mean or location, 15 a standard
// deviation, 26 a lower end, 27 an upper end, 34 a most likely value.
using ParamCode = std::int32_t;

struct ParamDescriptor {
  ParamCode code;
  const wchar_t* name;
  const wchar_t* symbol;
  double least;
  double greatest;
};

struct DistDescriptor {
  const wchar_t* functionName;
  const wchar_t* displayName;
  const wchar_t* helpText;
  std::span<const ParamDescriptor> params;
};

void writeText(const wchar_t* text, std::wstring* out);
void writeParamCodes(const DistDescriptor& d, ParamCode* out);
void writeParamNames(const DistDescriptor& d, std::wstring* out);
void writeParamSymbols(const DistDescriptor& d, std::wstring* out);
void writeParamLeast(const DistDescriptor& d, double* out);
void writeParamGreatest(const DistDescriptor& d, double* out);

}  // namespace kelvo
