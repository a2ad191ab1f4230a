// Finding the registry's uncertain variables by name or defining cell, its
// correlation matrices and its copulas: linear searches, first match in
// index or list order.
#include "kelvomod/model/variables/UncertainVarTable.h"

#include "kelvomod/runtime/AsciiCase.h"

#include <cstdint>

namespace kelvo {
namespace {

// A name given to a lookup matches a record's name without regard to case;
// no name given matches every record.
bool optionalNameMatches(const std::wstring* given, const std::wstring& name) {
  // A pointer to an empty string still counts as a name given and is compared.
  return !given || equalsIgnoringAsciiCase(*given, name);
}

// The entry with the id: ids equal positions, entries are never removed.
template <class T>
T* entryWithId(const std::vector<std::unique_ptr<T>>& list, std::int32_t id) {
  // addCorrelation and fillEntry give a new entry the list's new size as its id, so in a list of
  // three, id 3 is element 2, while 0 and 4 yield null.
  if (id < 1 || static_cast<std::size_t>(id) > list.size()) return nullptr;
  return list[static_cast<std::size_t>(id - 1)].get();
}

}  // namespace

std::int32_t UncertainVarTable::indexOfName(std::wstring_view name) const {
  // The count is set by buildIndexes, so a variable added since the last call is not searched.
  for (std::int32_t i = 1; i <= uncertainVarCount_; ++i) {
    const UncertainVar* entry = at(i);
    // Unnamed entries are skipped before the comparison, so an empty name finds nothing instead of
    // the first unnamed variable.
    if (entry && !entry->name.empty() && equalsIgnoringAsciiCase(entry->name, name)) return i;
  }
  return 0;
}

UncertainVar* UncertainVarTable::findByName(std::wstring_view name) const {
  // A failed search gives 0, which at turns into null because its entries begin at 1.
  return at(indexOfName(name));
}

std::int32_t UncertainVarTable::indexOfCell(std::int32_t sheet, std::int32_t row,
                                            std::int32_t column, std::int32_t book) const {
  // A cell that no CellRef can hold defines no variable.
  if (book < 0 || book > UINT8_MAX || sheet < 0 || sheet > UINT8_MAX || column < INT16_MIN ||
      column > INT16_MAX)
    return 0;
  CellRef cell;
  // The range checks above keep these casts from wrapping: book 256 would otherwise become 0 and
  // could match a cell of book 0.
  cell.book = static_cast<std::uint8_t>(book);
  cell.sheet = static_cast<std::uint8_t>(sheet);
  cell.row = row;
  cell.column = static_cast<std::int16_t>(column);
  for (std::int32_t i = 1; i <= uncertainVarCount_; ++i) {
    const UncertainVar* entry = at(i);
    if (entry && entry->cell.equals(cell)) return i;
  }
  return 0;
}

// Needs no range checks, since the caller already holds a CellRef; otherwise it walks as
// indexOfCell does and gives the record instead of its position.
UncertainVar* UncertainVarTable::findByCell(const CellRef& cell) const {
  for (std::int32_t i = 1; i <= uncertainVarCount_; ++i) {
    UncertainVar* entry = at(i);
    if (entry && entry->cell.equals(cell)) return entry;
  }
  return nullptr;
}

CorrelationMatrix* UncertainVarTable::correlationById(std::int32_t id) const {
  return entryWithId(correlations_, id);
}

CorrelationMatrix* UncertainVarTable::correlationByName(std::wstring_view name) const {
  // Walks the list itself and not an index array, so a matrix can be found as soon as
  // addCorrelation has appended it.
  for (const auto& matrix : correlations_)
    if (!matrix->name.empty() && equalsIgnoringAsciiCase(matrix->name, name)) return matrix.get();
  return nullptr;
}

CorrelationMatrix* UncertainVarTable::correlationByLocation(const CellLocation& location,
                                                            std::int32_t memberCount,
                                                            std::int32_t key,
                                                            const std::wstring* tagName) const {
  const std::wstring absent;
  // A null tag is compared as an empty one and so matches matrices whose tagName is empty. The
  // named local gives the reference a string that lives through the loop.
  const std::wstring& wanted = tagName ? *tagName : absent;
  for (const auto& matrix : correlations_)
    if (matrix->location.equals(location) && matrix->memberCount == memberCount &&
        matrix->key == key && matrix->tagName == wanted)
      return matrix.get();
  return nullptr;
}

CorrelationMatrix* UncertainVarTable::correlationByCoefficients(
    const std::vector<std::vector<double>>& coefficients, std::int32_t memberCount,
    std::int32_t key, const std::wstring* tagName) const {
  const std::wstring absent;
  const std::wstring& wanted = tagName ? *tagName : absent;
  // The coefficients are compared last, after the cheaper tests. Vector equality needs the same
  // number of rows, the same row lengths and exactly equal numbers, so 0.5 does not match 0.5001,
  // and coefficients containing a NaN match nothing.
  for (const auto& matrix : correlations_)
    if (!matrix->location.isValid() && matrix->name.empty() && matrix->memberCount == memberCount &&
        matrix->key == key && matrix->tagName == wanted && matrix->coefficients == coefficients)
      return matrix.get();
  return nullptr;
}

CopulaEntry* UncertainVarTable::copulaById(std::int32_t id) const {
  return entryWithId(copulas_, id);
}

CopulaEntry* UncertainVarTable::findCopula(std::int32_t kind, double firstParameter,
                                           std::int32_t secondKey, std::int32_t key,
                                           const std::wstring* name) const {
  // Neither the second parameter nor the location is compared, so among copulas that differ only
  // there the earliest appended one is returned.
  for (const auto& copula : copulas_)
    if (copula->kind == kind && copula->secondKey == secondKey && copula->key == key &&
        copula->firstParameter == firstParameter && optionalNameMatches(name, copula->name))
      return copula.get();
  return nullptr;
}

CopulaEntry* UncertainVarTable::findCopulaByMatrix(std::int32_t kind, const CellLocation* location,
                                                   double firstParameter, double secondParameter,
                                                   std::int32_t key,
                                                   const std::wstring* name) const {
  // secondKey plays no part here. A null location accepts a copula at any location, while a NaN in
  // either parameter matches none, because NaN equals nothing.
  for (const auto& copula : copulas_)
    if (copula->kind == kind && copula->key == key && copula->firstParameter == firstParameter &&
        copula->secondParameter == secondParameter &&
        (!location || copula->location.equals(*location)) &&
        optionalNameMatches(name, copula->name))
      return copula.get();
  return nullptr;
}

}  // namespace kelvo
