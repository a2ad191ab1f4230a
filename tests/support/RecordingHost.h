/*
 * Turns host callbacks into lines of text, so that a test can compare a whole run with the lines
 * it expects. The overrides format their arguments with joined and number and pass the line to
 * record, which appends it to transcript, so the lines stand in call order. setParseError also
 * keeps its arguments in reports, and the two frame getters answer from maps that the test fills
 * beforehand.
 */
#pragma once
// A host callback that records every call it receives as one text line (the
// operation's name and its main arguments), keeps the error reports, and
// hands out the frames a test gives it by name.

#include "kelvomod/runtime/IDMinerApi.h"
#include "platform/pellum/DataFrame.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kelvo::test {

class RecordingHost : public IDMinerApi {
 public:
  // All the arguments of one setParseError call; the transcript line carries just the error code.
  struct Report {
    std::int32_t errorCount;
    std::int32_t diagnosticCount;
    std::int32_t errorCode;
    std::int32_t diagnosticType;
    std::wstring location;
    std::wstring message;
  };

  void setParseError(std::int32_t errorCount, std::int32_t diagnosticCount, std::int32_t errorCode,
                     std::int32_t diagnosticType, const std::wstring& location,
                     const std::wstring& message) override {
    reports.push_back({errorCount, diagnosticCount, errorCode, diagnosticType, location, message});
    record(L"setParseError " + std::to_wstring(errorCode));
  }
  void addBoundData(std::int32_t kind, const wchar_t* name,
                    const std::vector<std::int32_t>& firstCell,
                    const std::vector<std::int32_t>& lastCell, const std::vector<double>& values,
                    const TextList& optionNames, const std::wstring& binding) override {
    // Cells go in parentheses and lists in brackets: kind 2, name x, cells {1,1} and {3,1}, values
    // {0.5, 2}, option a and binding b give "addBoundData 2 x (1,1) (3,1) [0.5,2] [a] b". The name
    // must not be null, since it is appended as a C string.
    record(L"addBoundData " + std::to_wstring(kind) + L" " + name + L" (" + joined(firstCell) +
           L") (" + joined(lastCell) + L") [" + joined(values) + L"] [" + joined(optionNames) +
           L"] " + binding);
  }
  void setModelHeader(const std::wstring& modelName, const std::wstring& usingText,
                      const std::wstring& modelDescription, const std::wstring& outerName,
                      const std::wstring& modelRecency, double displayPrecision) override {
    // An empty text keeps its place between the commas: model name m, the other texts empty and
    // precision 0.5 give "setModelHeader m,,,, 0.5".
    record(L"setModelHeader " +
           joined(TextList{modelName, usingText, modelDescription, outerName, modelRecency}) +
           L" " + number(displayPrecision));
  }
  void addDataSource(const DataSourceRecord& r, const TextProperties&, const NumberProperties&,
                     const TextList& names, const TextList& values) override {
    record(L"addDataSource " + r.name + L" [" + joined(names) + L"] [" + joined(values) + L"]");
  }
  void addDatasetText(const DatasetRecord& r, std::uint8_t update, const TextProperties&,
                      const NumberProperties&, const std::wstring& valueText, const TextList&,
                      const TextList&, const TextList&, const TextList&, const TextList&) override {
    // to_wstring promotes the 8-bit update to int, so 1 is written as a digit and not as a
    // character.
    record(L"addDatasetText " + r.name + L" " + std::to_wstring(update) + L" " + valueText);
  }
  void addDataset(const DatasetRecord& r, std::uint8_t update, const TextProperties&,
                  const NumberProperties&, const CellTable& rows, const TextList&, const TextList&,
                  const TextList&, const TextList&, const TextList&) override {
    record(L"addDataset " + r.name + L" " + std::to_wstring(update) + L" " +
           std::to_wstring(rows.size()));
  }
  void addModel(const FittedModelRecord& r, const TextProperties&, const NumberProperties&,
                const std::wstring& simulationText) override {
    record(L"addModel " + r.name + L" " + simulationText);
  }
  void addEstimator(const EstimatorRecord& r, const TextProperties&, const NumberProperties&,
                    const std::wstring& parametersText, const std::wstring&,
                    const std::wstring&) override {
    record(L"addEstimator " + r.name + L" " + parametersText);
  }
  void addEstimatorTables(const EstimatorRecord& r, const TextProperties&, const NumberProperties&,
                          const NumberMap& priorProb, const NumberMap&,
                          const std::vector<std::int32_t>&, const std::vector<double>&,
                          const TextList&, const TextList&, const TextList&) override {
    record(L"addEstimatorTables " + r.name + L" " + std::to_wstring(priorProb.size()));
  }
  void addEstimatorTerms(const EstimatorRecord& r, const NumberMap&, const TextList&,
                         const TextList&, const TextList&, const TextList&, const TextList&,
                         const TextList&, const TextRows&, const TextRows&) override {
    record(L"addEstimatorTerms " + r.name);
  }
  void addAction(const ActionRecord& r, const TextProperties&, const NumberProperties&,
                 const std::wstring&, const TextRows& levels, const std::wstring&) override {
    record(L"addAction " + r.name + L" " + std::to_wstring(levels.size()));
  }
  void getDataFrame(const wchar_t* name, Vexaro::DataFrame*& frame) override {
    // Recorded before the lookup, so a request for a name without a frame shows in the transcript
    // too.
    record(std::wstring(L"getDataFrame ") + name);
    const auto found = frames.find(name);
    // The map keeps ownership of the frame. The pointer stays valid while other names are added,
    // as std::map does not move its elements, but not once this entry is erased. For an unknown
    // name the caller's pointer keeps the value it came with.
    if (found != frames.end()) frame = &found->second;
  }
  void addInlineData(const wchar_t* name, const wchar_t* declaredType, const CellTable& rows,
                     const TextProperties&) override {
    record(std::wstring(L"addInlineData ") + name + L" " + declaredType + L" " +
           std::to_wstring(rows.size()));
  }
  void getParentData(const wchar_t* name, Vexaro::DataFrame*& frame) override {
    record(std::wstring(L"getParentData ") + name);
    const auto found = parentFrames.find(name);
    // Lent as in getDataFrame, but from a separate map, so a data source and an input parameter
    // may share a name.
    if (found != parentFrames.end()) frame = &found->second;
  }

  // The call lines joined by newlines.
  std::wstring transcriptText() const {
    std::wstring out;
    // The last line gets its newline as well, and an empty transcript gives an empty text.
    for (const std::wstring& line : transcript) out += line + L"\n";
    return out;
  }

  std::vector<Report> reports;
  std::vector<std::wstring> transcript;
  std::map<std::wstring, Vexaro::DataFrame> frames;        // by data-source name
  std::map<std::wstring, Vexaro::DataFrame> parentFrames;  // by input-parameter name

 private:
  void record(const std::wstring& line) { transcript.push_back(line); }
  // to_wstring writes six decimals. Trailing zeros go first, then a bare point: 2.500000 becomes
  // 2.5, while 100.000000 becomes "100." and then 100, as the point stops the loop before the
  // zeros of the whole part. A value such as 0.0000001 is written as 0.
  static std::wstring number(double x) {
    std::wstring text = std::to_wstring(x);
    while (text.size() > 1 && text.back() == L'0') text.pop_back();
    if (!text.empty() && text.back() == L'.') text.pop_back();
    return text;
  }
  static std::wstring joined(const TextList& items) {
    std::wstring out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? L"," : L"") + items[i];
    return out;
  }
  // Integers pass through double, which holds a 32-bit integer exactly, so {1, 20} gives "1,20".
  template <class Number>
  static std::wstring joined(const std::vector<Number>& items) {
    std::wstring out;
    for (std::size_t i = 0; i < items.size(); ++i)
      out += (i ? L"," : L"") + number(static_cast<double>(items[i]));
    return out;
  }
};

}  // namespace kelvo::test
