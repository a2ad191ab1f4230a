#pragma once
// Small frames shared by the data-mining library's tests.

// GoogleTest comes before cpprestsdk, whose macro U would break it.
#include <gtest/gtest.h>

#include <cpprest/json.h>

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/Reporter.h"

#include <initializer_list>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vexaro_test {

inline Vexaro::DataFrame numbers(
    std::initializer_list<std::pair<const wchar_t*, std::vector<double>>> columns,
    const wchar_t* name = L"") {
  Vexaro::DataFrame frame;
  for (const auto& [colName, values] : columns)
    frame.append(Vexaro::DataFrameColumn(colName, Vexaro::Vector(values)));
  frame.setName(name);
  return frame;
}

inline Vexaro::DataFrame texts(const wchar_t* colName, std::vector<Vexaro::WString> values) {
  Vexaro::DataFrame frame;
  frame.append(Vexaro::DataFrameColumn(colName, Vexaro::StringVector(std::move(values))));
  return frame;
}

// The line of the linear-model examples: x 1..8.
inline Vexaro::DataFrame lineX() { return numbers({{L"x", {1, 2, 3, 4, 5, 6, 7, 8}}}); }
inline Vexaro::DataFrame lineY() {
  return numbers({{L"y", {3.1, 4.9, 7.2, 8.8, 11.1, 13.0, 14.8, 17.2}}});
}

// The naive Bayes examples: outlook and windy, and whether play took place.
inline Vexaro::DataFrame weather() {
  Vexaro::DataFrame frame = texts(L"outlook", {L"s", L"s", L"o", L"r", L"r", L"r", L"o", L"s"});
  frame.append(Vexaro::DataFrameColumn(
      L"windy", Vexaro::StringVector({L"n", L"y", L"n", L"n", L"y", L"y", L"n", L"n"})));
  return frame;
}
inline Vexaro::DataFrameColumn played() {
  return Vexaro::DataFrameColumn(
      L"play", Vexaro::StringVector({L"no", L"no", L"yes", L"yes", L"yes", L"no", L"yes", L"yes"}));
}

// The six points of the clustering examples: two tight groups of three.
inline Vexaro::DataFrame twoGroups() {
  return numbers({{L"a", {0, 0, 1, 10, 10, 11}}, {L"b", {0, 1, 0, 10, 11, 10}}});
}

// Evaluation records asked for by name, as rows without header.
inline Vexaro::Kelvo::ExportList plainExports(std::initializer_list<const wchar_t*> names) {
  Vexaro::Kelvo::ExportList exports;
  for (const wchar_t* name : names) {
    Vexaro::Kelvo::ExportInfo info;
    info.asDataFrame = false;
    info.withHeader = false;
    exports.emplace_back(name, info);
  }
  return exports;
}

// A report text as JSON.
inline web::json::value parsedReport(const Vexaro::WString& text) {
  return web::json::value::parse(Vexaro::toUtf8(text));
}

// The number of an attribute of the first element so named in a PMML text
// (NaN when there is none).
inline double pmmlAttributeNumber(const Vexaro::WString& text, const std::wstring& element,
                                  const std::wstring& attribute) {
  const std::wstring pmml = text;
  std::wsmatch match;
  if (!std::regex_search(
          pmml, match,
          std::wregex(L"<" + element + L"\\s[^>]*\\b" + attribute + L"=\"([^\"]*)\""))) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return std::stod(match[1].str());
}

// The numbers of the Array that opens the first element so named in a PMML
// text (none when there is none).
inline std::vector<double> pmmlArrayNumbers(const Vexaro::WString& text,
                                            const std::wstring& element) {
  const std::wstring pmml = text;
  std::wsmatch match;
  std::vector<double> numbers;
  if (!std::regex_search(
          pmml, match,
          std::wregex(L"<" + element + L"(\\s[^>]*)?>\\s*<Array[^>]*>([^<]*)</Array>"))) {
    return numbers;
  }
  std::wistringstream values(match[2].str());
  for (double value; values >> value;) numbers.push_back(value);
  return numbers;
}

}  // namespace vexaro_test
