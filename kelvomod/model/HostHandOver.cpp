// The interpreter's side of the meeting with a data-science host after the
// model is read: the model described, the host's frames pulled into the
// data objects and input parameters, and the evaluated sections delivered.

#include "kelvomod/formula/TypeDefSet.h"
#include "kelvomod/model/CModelReader.h"
#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/model/dimensions/IndexSetRegistry.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/IDMinerApi.h"
#include "kelvomod/runtime/ModelDocument.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/SectionRecords.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "platform/pellum/DataFrame.h"

#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelvo {

namespace {

// Longest name of a data source or input parameter that crosses to the host.
constexpr std::size_t kMaxHandOverName = 255;

// Stores a frame element by its type code; false for an unknown code.
bool storeFrameElement(const Vexaro::DataFrameElement& element, Value& v) {
  // The type codes are 0 for a blank, 1 for an integer, 2 for a double and 3 for a text. A blank
  // empties v, while an unknown code leaves it as it was.
  switch (element.getTypeCode()) {
    case 0:
      v.release();
      return true;
    case 1:
      v.setInteger(element.toInt());
      return true;
    case 2:
      v.setNumber(element.toDouble());
      return true;
    case 3:
      v.setString(std::wstring(element.toString().data()));
      return true;
    default:
      return false;
  }
}

// The frame's counts fit an array of the interpreter.
bool frameFitsArray(std::size_t rows, std::size_t columns) {
  // The limits are 2147483647 rows and 32767 columns. Callers check them before
  // copyFrameIntoArray, which casts both counts to 32 bits without a test of its own.
  return rows <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) &&
         columns <= static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max());
}

// The codes under which an array holds a frame's elements that are not
// plain numbers (blanks, integers and texts): one code for each distinct
// value, so that a column of a few class names holds a few Values.
class OtherCellCodes {
 public:
  explicit OtherCellCodes(ValueArray& array) : array_(array) {}

  // The code of the element's value (storeFrameElement); 0 at an unknown
  // type code or when the value cannot be held.
  std::uint32_t codeOf(const Vexaro::DataFrameElement& element) {
    // Doubles have no code here, because the caller stores them as packed numbers; type code 2
    // would end in the default and give 0.
    switch (element.getTypeCode()) {
      case 0:
        // Zero means that no blank has been added yet, so the first blank adds a value and later
        // ones reuse its code.
        return blank_ ? blank_ : (blank_ = add(element));
      case 1:
        return codeIn(integers_, element.toInt(), element);
      case 3:
        return codeIn(texts_, std::wstring(element.toString().data()), element);
      default:
        return 0;
    }
  }

 private:
  template <class Key>
  std::uint32_t codeIn(std::unordered_map<Key, std::uint32_t>& codes, Key key,
                       const Vexaro::DataFrameElement& element) {
    // A column of "yes", "no", "yes" adds two values, and the third element finds the code of the
    // first. Integers and texts have separate maps, so the integer 1 and the text "1" get
    // different codes.
    const auto found = codes.find(key);
    if (found != codes.end()) return found->second;
    const std::uint32_t code = add(element);
    // A failed add is not remembered, since 0 is the failure mark and not a code.
    if (code) codes.emplace(std::move(key), code);
    return code;
  }
  std::uint32_t add(const Vexaro::DataFrameElement& element) {
    Value value;
    return storeFrameElement(element, value) ? array_.addOtherValue(value) : 0;
  }

  // Refers to the array being filled, which must outlive this object; the codes have a meaning
  // only in that array.
  ValueArray& array_;
  std::uint32_t blank_ = 0;
  std::unordered_map<std::int32_t, std::uint32_t> integers_;
  std::unordered_map<std::wstring, std::uint32_t> texts_;
};

// Makes v an array of the frame's data, held packed: the stored numbers of
// number columns as numbers, every other element (storeFrameElement's
// kinds) as a code of its distinct value. A frame without rows or columns
// leaves v empty. False at an unknown type code or when the array cannot
// be made.
bool copyFrameIntoArray(const Vexaro::DataFrame& frame, Value& v) {
  const std::size_t rows = frame.getNumRows();
  const std::size_t columns = frame.getNumCols();
  // Released before the size test, so that a frame without rows or columns replaces earlier data
  // by an empty value instead of leaving it in place.
  v.release();
  if (rows == 0 || columns == 0) return true;
  if (!v.makeNumberArray(static_cast<std::int32_t>(rows), static_cast<std::int32_t>(columns)))
    return false;
  ValueArray& array = *v.array;
  // One set of codes serves the whole frame, so equal values in different columns share a code
  // too.
  OtherCellCodes codes(array);
  for (std::size_t c = 0; c < columns; ++c) {
    const Vexaro::DataFrameColumn& column = frame(Vexaro::Util::all, c);
    const Vexaro::Vector* stored = column.numbers();
    const auto c32 = static_cast<std::int32_t>(c);
    for (std::size_t r = 0; r < rows; ++r) {
      const auto r32 = static_cast<std::int32_t>(r);
      // The quick path reads the number straight from the column's vector without building an
      // element. A blank in such a column falls through to the element path below, where it gets
      // the blank's code.
      if (stored && !column.isEmptyAt(r)) {
        array.packedRow(r32)[c] = stored->items()[r];
        continue;
      }
      const Vexaro::DataFrameElement element = column[r];
      // Reached for doubles in a column that offers no number vector.
      if (element.getTypeCode() == 2) {
        array.packedRow(r32)[c] = element.toDouble();
      } else {
        const std::uint32_t code = codes.codeOf(element);
        // One element that cannot be coded fails the whole copy; the cells written before it stay
        // in v, so the caller must treat the value as unusable.
        if (code == 0 || !array.setOtherAt(r32, c32, code)) return false;
      }
    }
  }
  return true;
}

// Gives the index set named by indexName the names and publishes it; true
// when there is no such set.
bool bindFrameIndexSet(Context& context, const std::wstring& indexName,
                       const std::vector<std::wstring>& names, IndexSet*& link) {
  // An index name that is empty or matches no set is not an error: the function returns true and
  // leaves link untouched.
  if (indexName.empty() || !context.indexSets) return true;
  IndexSet* set = context.indexSets->find(lowerAscii(indexName).c_str());
  if (!set) return true;
  // The names must be set before publishing, since publishIndexSet reads them to fill the symbol.
  // The link is stored only when both steps succeed.
  if (!set->setElementNames(names) || !context.modelReader ||
      !context.modelReader->publishIndexSet(*set))
    return false;
  link = set;
  return true;
}

}  // namespace

Symbol* CModelReader::publishIndexSet(const IndexSet& set) {
  bool existed = false;
  Symbol* symbol = namer_ ? namer_->resolveName(set.name, &existed) : nullptr;
  // A symbol that already existed is returned as it stands, without rewriting its value. The
  // caller sees null, from a missing namer or an unresolved name, as a failure.
  if (!symbol || existed) return symbol;
  const bool names = !set.elementNames.empty();
  // Names take precedence over numbers, and a set with neither cannot be published. Three names a,
  // b, c become an array of 3 rows and 1 column.
  const std::size_t count = names ? set.elementNames.size() : set.elementNumbers.size();
  if (count == 0 || count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return nullptr;
  if (!symbol->value.makeArray(static_cast<std::int32_t>(count), 1)) return nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    Value& cell = symbol->value.array->at(static_cast<std::int32_t>(i), 0);
    if (names)
      cell.setString(set.elementNames[i]);
    else
      cell.setNumber(set.elementNumbers[i]);
  }
  return symbol;
}

void Context::describeModelToHost(IDMinerApi& host) {
  // The document must be set before this call, as the pointer is not tested. The reader may be
  // missing; the host then gets the model header alone.
  const ModelDocument& document = *modelDocument;
  host.setModelHeader(document.modelName, document.usingText, document.modelDescription,
                      document.outerName, document.modelRecency, document.displayPrecision);
  if (!modelReader) return;
  // Stands in for the option lists of a section that has no data object; being static, it outlives
  // the calls that receive it.
  static const std::vector<std::wstring> kNoTexts;
  for (const auto& section : document.dataSources) {
    const DataObject* object = modelReader->dataObjects().find(section->name.c_str());
    host.addDataSource(static_cast<const DataSourceRecord&>(*section), section->textProperties,
                       section->numberProperties, object ? object->optionNames : kNoTexts,
                       object ? object->optionValues : kNoTexts);
  }
  for (const auto& parameter : modelReader->inputParameters())
    host.addInlineData(parameter->name.c_str(), parameter->texts[0].c_str(), parameter->cells,
                       parameter->textProperties);
}

bool Context::bindDataSourceFrames(IDMinerApi& host) {
  // Without a reader there is nothing to bind, which counts as success. Otherwise the data objects
  // are filled first and the input parameters last, and the first failure sets the error and stops
  // the rest.
  if (!modelReader) return true;
  for (const auto& object : modelReader->dataObjects().objects()) {
    // The name is cut in the error text as well: one of 300 characters is reported by its first
    // 255.
    if (object->name.size() > kMaxHandOverName) {
      setError(kErrorInvalidDataSourceData, object->name.substr(0, kMaxHandOverName).c_str());
      return false;
    }
    Vexaro::DataFrame* frame = nullptr;
    host.getDataFrame(object->name.c_str(), frame);
    // When the host supplies no frame, the object keeps its data and its index sets are not
    // touched.
    if (!frame) continue;
    if (!frameFitsArray(frame->getNumRows(), frame->getNumCols())) {
      setError(kErrorInvalidDataSourceData, object->name.c_str());
      return false;
    }
    if (!copyFrameIntoArray(*frame, object->data)) {
      setError(kErrorInvalidDataSourceData, object->name.c_str());
      return false;
    }
    std::vector<std::wstring> columnNames;
    for (std::size_t c = 0; c < frame->getNumCols(); ++c)
      columnNames.emplace_back(frame->getColName(c).data());
    std::vector<std::wstring> rowNames;
    // Row names are gathered only if a row index is named. Otherwise the list stays empty, but
    // bindFrameIndexSet returns on the empty index name before using it.
    if (!object->rowIndex.empty())
      for (std::size_t r = 0; r < frame->getNumRows(); ++r)
        rowNames.emplace_back(frame->getRowName(r).data());
    // Columns are bound first; if that fails, the row set is not tried.
    if (!bindFrameIndexSet(*this, object->colIndex, columnNames, object->columnIndexSet) ||
        !bindFrameIndexSet(*this, object->rowIndex, rowNames, object->rowIndexSet)) {
      setError(kErrorInconsistentIndexSet, object->name.c_str());
      return false;
    }
  }
  return bindInputParameters(host);
}

bool Context::bindInputParameters(IDMinerApi& host) {
  if (!modelReader) return true;
  for (const auto& parameter : modelReader->inputParameters()) {
    const wchar_t* name = parameter->name.c_str();
    auto fail = [&] {
      setError(kErrorInputParameterBinding, name);
      return false;
    };
    if (parameter->name.size() > kMaxHandOverName) {
      setError(kErrorInputParameterBinding, parameter->name.substr(0, kMaxHandOverName).c_str());
      return false;
    }
    // The table is searched by the lower-case name, while errors and host calls use the name as
    // written.
    Symbol* symbol = symbolTable ? symbolTable->find(lowerAscii(parameter->name)) : nullptr;
    if (!symbol) return fail();
    // Taken before the value is released or overwritten, so the check at the end uses the type
    // declared in the model whatever happens to the value in between.
    const TypeDef* declared = symbol->value.declaredType;
    Vexaro::DataFrame* frame = nullptr;
    host.getParentData(name, frame);
    if (frame) {
      const std::size_t rows = frame->getNumRows();
      const std::size_t columns = frame->getNumCols();
      // Stricter than for data sources: an empty frame is an error here, not an empty value.
      if (rows == 0 || columns == 0 || !frameFitsArray(rows, columns)) return fail();
      // A 1 x 1 frame becomes a plain value, so a parameter given the single number 5 holds 5 and
      // not an array with one cell. Larger frames become arrays.
      if (rows == 1 && columns == 1) {
        symbol->value.release();
        if (!storeFrameElement((*frame)(0, 0), symbol->value)) return fail();
      } else if (!copyFrameIntoArray(*frame, symbol->value)) {
        return fail();
      }
    } else if (symbol->value.kind == kind::empty && !parameter->texts[0].empty() &&
               !equalsIgnoringAsciiCase(parameter->texts[0], L"fittedModel")) {
      return fail();
    }
    // Also reached when no frame came, so a value already held by the symbol must satisfy the
    // declared type as well.
    if (declared && !TypeDefSet::checkValue(*declared, symbol->value)) {
      setError(kErrorValueTypeMismatch,
               (parameter->name + L" must be of type " + declared->name).c_str());
      return false;
    }
  }
  return true;
}

void Context::reportBoundData(IDMinerApi& host) {
  for (const auto& range : modelDocument->boundRanges) {
    const CellLocation& l = range->location;
    // Computed in 64 bits, because the product of two 32-bit extents can exceed 32 bits. Rows 2 to
    // 4 and columns 1 to 2 give 3 * 2 = 6 cells; a product of zero or less counts as one cell.
    const std::int64_t span = (static_cast<std::int64_t>(l.lastRow) - l.row + 1) *
                              (static_cast<std::int64_t>(l.lastColumn) - l.column + 1);
    const std::size_t n = span > 0 ? static_cast<std::size_t>(span) : 1;
    std::vector<std::int32_t> first{l.row, l.column};
    std::vector<std::int32_t> last{l.lastRow, l.lastColumn};
    // An axis with 0 at both ends is reported as 1 to 1. The cell count is unaffected, since
    // either form spans one position.
    if (first[0] == 0 && last[0] == 0) first[0] = last[0] = 1;
    if (first[1] == 0 && last[1] == 0) first[1] = last[1] = 1;
    const Value& v = range->symbol->value;
    std::vector<double> values(n, 0.0);
    // Only the total is compared, not the shape: a 2 x 3 array fills a 3 x 2 range, row by row.
    // With any other count or kind, the first number comes from the value itself and the rest stay
    // 0.
    if (v.kind == kind::array && v.array &&
        static_cast<std::size_t>(v.array->rows) * static_cast<std::size_t>(v.array->columns) == n) {
      std::size_t next = 0;
      for (std::int32_t r = 0; r < v.array->rows; ++r)
        for (std::int32_t c = 0; c < v.array->columns; ++c)
          values[next++] = v.array->at(r, c).number;
    } else {
      values[0] = v.number;
    }
    host.addBoundData(range->kindNumber, range->entryName.c_str(), first, last, values,
                      range->optionNames, range->bindingText);
  }
}

void Context::deliverModelSections(IDMinerApi& host) {
  // Bound data goes to the host ahead of the sections, which follow as datasets, fitted models,
  // estimators and actions. The casts below rely on each document list holding records of the
  // matching type only.
  reportBoundData(host);
  const ModelDocument& document = *modelDocument;
  for (const auto& section : document.datasets) {
    const auto& d = static_cast<const DatasetRecord&>(*section);
    // A dataset is handed over twice with the same properties and column lists: first with its
    // value as text, then with its value as rows.
    host.addDatasetText(d, d.updateFlag, d.textProperties, d.numberProperties, d.valueText,
                        d.indexCols, d.selectedCols, d.excludedCols, d.colNames, d.rowNames);
    host.addDataset(d, d.updateFlag, d.textProperties, d.numberProperties, d.valueRows, d.indexCols,
                    d.selectedCols, d.excludedCols, d.colNames, d.rowNames);
  }
  for (const auto& section : document.fittedModels) {
    const auto& m = static_cast<const FittedModelRecord&>(*section);
    host.addModel(m, m.textProperties, m.numberProperties, m.text);
  }
  for (const auto& section : document.estimators) {
    const auto& e = static_cast<const EstimatorRecord&>(*section);
    // One estimator takes three calls, each passing the same record along with a different part of
    // its content: the JSON texts, the tables, then the terms.
    host.addEstimator(e, e.textProperties, e.numberProperties, e.parametersText, e.learnersText,
                      e.simulationText);
    host.addEstimatorTables(e, e.textProperties, e.numberProperties, e.priorProb, e.ratios,
                            e.categories, e.weights, e.categoricalFeaturesNames,
                            e.selectedVariables, e.groupingVariables);
    host.addEstimatorTerms(e, e.baseIndex, e.preprocessing, e.excludedCols, e.exclusionTerms,
                           e.exclusiveInclusionTerms, e.stopwordsExtraTerms, e.partitionVariable,
                           e.phraseReplacement, e.synonyms);
  }
  for (const auto& section : document.actions) {
    const auto& a = static_cast<const ActionRecord&>(*section);
    host.addAction(a, a.textProperties, a.numberProperties, a.parametersText, a.levels,
                   a.evaluationsText);
  }
}

}  // namespace kelvo
