#pragma once
// The simulation registry of one run: the decision-variable cells, one
// uncertain variable per compiled random source or distribution call, the
// uncertain functions whose trial results are stored, the correlation
// matrices and the copulas. Everything is 1-based; the index arrays reflect
// the lists as they were at the last buildIndexes. Lookups are linear and
// give the first match in index (or list) order.

#include "kelvomod/model/variables/CopulaEntry.h"
#include "kelvomod/model/variables/CorrelationMatrix.h"
#include "kelvomod/model/variables/ModelElement.h"
#include "kelvomod/model/variables/RegistryRecord.h"
#include "kelvomod/model/variables/UncertainFunction.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/CellLocation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class Context;
class Value;

// A bound that the property-argument parser applies to a distribution call
// that sets none of that sort itself; kind 0: none.
struct DefaultBoundSetting {
  double lower = -ModelElement::kInfinity;
  double upper = ModelElement::kInfinity;
  std::int32_t kind = 0;
};

class UncertainVarTable {
 public:
  explicit UncertainVarTable(Context& context) : context_(&context) {}
  ~UncertainVarTable() { destroy(); }
  UncertainVarTable(const UncertainVarTable&) = delete;
  UncertainVarTable& operator=(const UncertainVarTable&) = delete;

  // Releases every entry, both trial matrices and the index arrays.
  void destroy();
  // Releases the entries of every list and empties the lists.
  void releaseEntries();

  // A new uncertain variable with the index, the cell when given and the
  // group when not negative; codes 38 and 39 (RAND, RANDBETWEEN) raise the
  // RAND count.
  UncertainVar* addUncertainVar(std::int32_t index, const CellRef* cell, std::int32_t code,
                                std::int32_t group);
  // Appends a decision-variable range and its entries (input class 2), one
  // per cell, row by row, raising the decision-variable count.
  void addDecisionVariableRange(const CellLocation& range);
  UncertainFunction* addUncertainFunction();
  // Appends the matrix; its id, also returned, is the new list length.
  std::int32_t addCorrelation(std::unique_ptr<CorrelationMatrix> matrix);
  // Appends a copula the same way; its id, also returned, is the new list
  // length.
  std::int32_t fillEntry(std::unique_ptr<CopulaEntry> copula);

  // False, nothing changed, when the decision-variable count differs from
  // the list; else rebuilds the three index arrays and the counts.
  bool buildIndexes();

  // Entry i, null outside 1..count or before the first index build.
  UncertainVar* at(std::int32_t i) const;
  UncertainFunction* uncertainFunctionAt(std::int32_t i) const;
  ModelElement* decisionVariableAt(std::int32_t i) const;

  // The uncertain variable whose name equals the given one without regard
  // to case (unnamed ones never match): its index, or the record.
  std::int32_t indexOfName(std::wstring_view name) const;
  UncertainVar* findByName(std::wstring_view name) const;
  // The uncertain variable defined in the cell (book, sheet, row, column
  // and flags equal; indexOfCell's cell has flags 0).
  std::int32_t indexOfCell(std::int32_t sheet, std::int32_t row, std::int32_t column,
                           std::int32_t book) const;
  UncertainVar* findByCell(const CellRef& cell) const;

  // Correlation matrices by id, by a group's name (without regard to case;
  // unnamed ones, matrices with a text tag among them, never match) and by
  // location (equal with its flags), member count, key and text tag (equal
  // exactly, or both absent).
  CorrelationMatrix* correlationById(std::int32_t id) const;
  CorrelationMatrix* correlationByName(std::wstring_view name) const;
  CorrelationMatrix* correlationByLocation(const CellLocation& location, std::int32_t memberCount,
                                           std::int32_t key, const std::wstring* tagName) const;
  // A matrix given without cells (written into the formula): the one
  // without a location whose coefficients are these, with that member
  // count, key and text tag.
  CorrelationMatrix* correlationByCoefficients(
      const std::vector<std::vector<double>>& coefficients, std::int32_t memberCount,
      std::int32_t key, const std::wstring* tagName) const;
  // Copulas by id; by kind, first parameter (NaN never matches), both keys
  // and the name when given (without regard to case); by kind, matrix
  // location when given, both parameters, key and name when given.
  CopulaEntry* copulaById(std::int32_t id) const;
  CopulaEntry* findCopula(std::int32_t kind, double firstParameter, std::int32_t secondKey,
                          std::int32_t key, const std::wstring* name) const;
  CopulaEntry* findCopulaByMatrix(std::int32_t kind, const CellLocation* location,
                                  double firstParameter, double secondParameter, std::int32_t key,
                                  const std::wstring* name) const;

  // Nothing for i outside 1..count.
  void setFlag(std::int32_t i, std::uint8_t flag);
  void setOrigin(std::int32_t i, std::int32_t distributionType, std::int32_t family,
                 std::uint8_t depends, const CellRef* cell);

  // The value's binding to the decision variables whose cells it covers
  // (input class 2); with report, a covered cell is error 35 instead.
  bool bindDecisionVariables(Value& value, bool report);

  std::int32_t uncertainVarCount() const { return uncertainVarCount_; }
  std::int32_t uncertainFunctionCount() const { return uncertainFunctionCount_; }
  std::int32_t decisionVariableCount() const { return decisionVariableCount_; }
  std::int32_t randCount() const { return randCount_; }

  std::int32_t trialCount = 0;
  // The registration passes begun so far, counted by the simulation driver:
  // a record filled from a formula's argument in this pass need not be
  // filled again from the same argument.
  std::uint32_t registrationPasses = 0;
  // Row i: decision variable i per trial; row i of the second: the
  // pre-drawn uniforms of uncertain variable i (-1 none). Made elsewhere
  // with allocDoubleMatrix, freed here.
  double** decisionTrials = nullptr;
  double** uniformTrials = nullptr;
  std::int32_t flag = 1;
  // The two sorts of default bounds, (-infinity, +infinity) of kind 0 at
  // creation.
  std::array<DefaultBoundSetting, 2> defaultBounds{};
  // Records the uncertainty functions keep here: released with the entries.
  std::vector<std::unique_ptr<RegistryRecord>> auxiliaryRecords;
  std::vector<std::unique_ptr<RegistryRecord>> plainRecords;
  std::vector<std::unique_ptr<RegistryRecord>> arrayRecords;

 private:
  Context* context_;
  std::vector<std::unique_ptr<CellLocation>> decisionVariableRanges_;
  std::vector<std::unique_ptr<ModelElement>> decisionVariables_;
  std::vector<std::unique_ptr<UncertainVar>> uncertainVars_;
  std::vector<std::unique_ptr<UncertainFunction>> uncertainFunctions_;
  std::vector<std::unique_ptr<CopulaEntry>> copulas_;
  std::vector<std::unique_ptr<CorrelationMatrix>> correlations_;
  std::vector<ModelElement*> decisionVariableIndex_;
  std::vector<UncertainVar*> uncertainVarIndex_;
  std::vector<UncertainFunction*> uncertainFunctionIndex_;
  std::int32_t decisionVariableCount_ = 0;
  std::int32_t uncertainVarCount_ = 0;
  std::int32_t randCount_ = 0;
  std::int32_t uncertainFunctionCount_ = 0;
};

}  // namespace kelvo
