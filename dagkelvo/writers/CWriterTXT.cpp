/*
 * Writes an optimization model as text, piece by piece, in two forms. The row and bound writers
 * get all they need as arguments, while writeRowsSection and writeColumnsSection walk the lists
 * stored by setListing, which must therefore be called before them. The dialect and the public
 * prefix and bracket strings shape the names, so they have to stay the same while one model is
 * written. Most writers carry on after a failed append and report it at the end; an unknown
 * relation code or a column that the listing cannot express stops its section at once.
 */
#include "dagkelvo/writers/CWriterTXT.h"

#include "dagkelvo/writers/ValueCodeText.h"
#include "kelvomod/runtime/Context.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Reader errors of columns that the listing cannot express.
constexpr kelvo::ErrorCode kErrorConeColumn = 124;
constexpr kelvo::ErrorCode kErrorAllDifferentColumn = 125;

// Bounds are compared strictly against this, so a value of exactly 1e30, the default upper bound
// of ListingColumn, counts as no bound.
constexpr double kInfinity = 1e30;

// One relation code with its two spellings: the text goes into rows written as formulas, the
// letter into the ROWS section, where codes 3 and 4 share L and codes 5 and 6 share G.
struct Relation {
  std::int32_t code;
  const wchar_t* text;
  const wchar_t* letter;
};
constexpr Relation kRelations[] = {{1, L"=", L"E"},        {3, L"<", L"L"},
                                   {4, L"<=", L"L"},       {5, L">", L"G"},
                                   {6, L">=", L"G"},       {8, L"Minimize", L"N"},
                                   {9, L"Maximize", L"N"}};

// Null for a code outside the table, such as 2 or 7; callers must test the result before using it.
const Relation* findRelation(std::int32_t code) {
  for (const Relation& relation : kRelations)
    if (relation.code == code) return &relation;
  return nullptr;
}

// Objectives have a text in the table as well, so the row writers ask this first to avoid writing
// "Minimize" as if it were a comparison.
bool isObjective(std::int32_t relation) { return relation == 8 || relation == 9; }

constexpr std::pair<std::int32_t, const wchar_t*> kTextFunctionNames[] = {
    {1, L"abs"},  {2, L"acos"}, {4, L"asin"}, {6, L"atan"},  {11, L"cos"}, {12, L"cosh"},
    {16, L"exp"}, {23, L"log"}, {45, L"sign"}, {46, L"sin"}, {47, L"sinh"}, {48, L"sqrt"},
    {58, L"tan"}, {59, L"tanh"}};

// " - " or " + " by the sign, then the magnitude; NaN counts as positive.
std::wstring signedTerm(double x) {
  return (x < 0 ? L" - " : L" + ") + numberText(std::fabs(x));
}

// NaN counts as nonzero, so it shows up in the output instead of being dropped like a zero.
bool isNonZero(double x) { return !(x == 0); }

// Missing rows and short rows read as zeros, so a matrix may be smaller than the column count.
double entryOf(const CWriter::Matrix& matrix, std::size_t i, std::size_t j) {
  return i < matrix.size() && j < matrix[i].size() ? matrix[i][j] : 0.0;
}

// Only ever lengthens: a text already at the width or beyond it comes back unchanged.
std::wstring padded(std::wstring text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), L' ');
  return text;
}

}  // namespace

bool binaryOperatorSymbol(std::int32_t code, std::wstring& out) {
  static constexpr const wchar_t* kSymbols[] = {L"^", L"*", L"/", L"+",  L"-",  L"&",
                                                L"=", L"<", L">", L"<=", L">=", L"<>"};
  // The range test guards the table index. Code 18 takes entry 0, "^", and code 24 takes entry 6,
  // "=".
  if (code < 18 || code > 29) return false;
  out = kSymbols[code - 18];
  return true;
}

CWriterTXT::CWriterTXT(kelvo::Context* context, const std::string& folder, std::int32_t typeCode,
                       std::int32_t dialect)
    : CWriter(context, folder, typeCode, dialect), variablePrefix(dialect == 4 ? L"" : L"v") {}

// The two lists count differently: rows_[i] goes with row i of the coefficient table, while
// columns_[0] describes column 1.
void CWriterTXT::setListing(std::vector<ListingRow> rows, std::vector<ListingColumn> columns) {
  rows_ = std::move(rows);
  columns_ = std::move(columns);
}

bool CWriterTXT::operatorSymbol(std::int32_t code, std::wstring& out) {
  return binaryOperatorSymbol(code, out);
}

bool CWriterTXT::functionName(std::int32_t code, std::wstring_view name, std::wstring& out) {
  // With bit 32768 set, the supplied name wins and keeps its spelling. The known codes come next,
  // and any other code falls back to the supplied name.
  if ((code & 32768) && !name.empty()) {
    out = name;
    return true;
  }
  for (const auto& [known, text] : kTextFunctionNames)
    if (code == known) {
      out = text;
      return true;
    }
  if (name.empty()) return false;
  // Code 0 keeps the name as given; other codes outside the table get it in upper case.
  out = code == 0 ? std::wstring(name) : upperAsciiText(name);
  return true;
}

bool CWriterTXT::relationText(std::int32_t code, std::wstring& out) {
  const Relation* relation = findRelation(code);
  out = relation ? relation->text : L"";
  return relation != nullptr;
}

bool CWriterTXT::writeSection(std::wstring_view text, bool ownLine, bool comment) {
  // With ownLine the text stands between two line breaks, and the comment mark goes after the
  // first of them so that it starts the line.
  std::wstring piece = ownLine ? L"\n" : L"";
  if (comment) piece += L"\\ ";
  piece += text;
  if (ownLine) piece += L"\n";
  return appendExp(piece);
}

bool CWriterTXT::assignCell(std::wstring_view name, const kelvo::Value& value, std::int32_t rows,
                            std::int32_t columns) {
  std::wstring line(name);
  line += L" = ";
  std::wstring body;
  bool usesLoop = false;
  // A text value is written as it stands, without quotes. Expressions are tried before plain
  // numbers, and a value of any other kind is refused before anything has been written.
  if (value.kind == kelvo::kind::text)
    line += value.text;
  else if (expressionValue(value, body, usesLoop))
    line += body;
  else if (kelvo::isScalarNumberKind(value.kind))
    line += numberText(value.number);
  else
    return false;
  return writeExpLine(line, rows > 0 || columns > 0 ? 1 : 0);
}

bool CWriterTXT::writeRowValue(std::wstring_view expression, std::int32_t row, bool subtract,
                               double constant) {
  std::wstring line;
  // The first case that fits decides. Row -1 is the objective and ignores the constant; otherwise
  // a nonzero constant takes precedence over the expression. The parentheses keep a subtracted
  // expression whole: a - b becomes conval - (a - b).
  if (row == -1)
    line = L"objval = " + std::wstring(expression);
  else if (constant != 0)
    line = L"conval = conval - " + numberText(constant);
  else if (subtract)
    line = L"conval = conval - (" + std::wstring(expression) + L")";
  else if (!expression.empty())
    line = L"conval = " + std::wstring(expression);
  return writeExpLine(line);
}

std::wstring CWriterTXT::columnName(std::int32_t column) const {
  // With prefix "v" and round brackets as opening and closing, column 3 is named v(3); with both
  // empty it is v3.
  return variablePrefix + nameOpening + std::to_wstring(column) + nameClosing;
}

std::wstring CWriterTXT::rowHead(std::int32_t row, std::wstring_view name,
                                 std::int32_t relation) const {
  // An objective keeps its own name only while no row prefix is set. For other rows the prefix
  // with the number comes first, then the row's name, then "con" with the number.
  if (isObjective(relation))
    return !namePrefix.empty() || name.empty() ? std::wstring(L"obj") : std::wstring(name);
  if (!namePrefix.empty()) return namePrefix + nameOpening + std::to_wstring(row) + nameClosing;
  if (!name.empty()) return std::wstring(name);
  return L"con" + nameOpening + std::to_wstring(row) + nameClosing;
}

bool CWriterTXT::writeLinearRow(std::int32_t row, std::wstring_view name, std::int32_t count,
                                double constant, const std::vector<double>& coefficients,
                                const Matrix* quadratic, std::int32_t relation, double rhs) {
  std::wstring head = rowHead(row, name, relation);
  // Dialect 2 states the name and the kind in the row's head: row 4 named cap, with row prefix
  // "c", starts "c4 : cap : linear : ".
  if (dialect() == 2) {
    if (!name.empty()) head += L" : " + std::wstring(name);
    head += quadratic ? L" : quadratic" : L" : linear";
  }
  // Here and below the append stands before the && so that it still runs after an earlier failure.
  bool ok = appendExp(head + L" : ");
  bool written = false;
  if (constant != 0) {
    ok = appendExp(signedTerm(constant)) && ok;
    written = true;
  }
  for (std::int32_t i = 1; i <= count; ++i) {
    // Entry 0 belongs to column 1, and columns past the end of the list count as zero.
    const double c = static_cast<std::size_t>(i) <= coefficients.size() ? coefficients[i - 1] : 0;
    if (!isNonZero(c)) continue;
    ok = appendExp(signedTerm(c) + L" " + columnName(i)) && ok;
    written = true;
  }
  if (quadratic) {
    // The quadratic terms stand in a bracket that is halved as a whole, so a diagonal entry of 4
    // for column 1 is written as 4 v1 ^ 2 and counts as 2 v1 ^ 2.
    ok = appendExp(L" + [") && ok;
    bool entries = false;
    for (std::int32_t i = 1; i <= count; ++i)
      for (std::int32_t j = i; j <= count; ++j) {
        const double q = entryOf(*quadratic, i - 1, j - 1);
        if (!isNonZero(q)) continue;
        const std::wstring product =
            i == j ? columnName(i) + L" ^ 2" : columnName(i) + L"*" + columnName(j);
        ok = appendExp(signedTerm(q) + L" " + product) && ok;
        entries = true;
      }
    // A bracket without terms gets a 0 so that it is not left empty. A linear row without terms
    // gets one below for the same reason.
    ok = appendExp(entries ? L" ] / 2" : L" 0 ] / 2") && ok;
  } else if (!written) {
    ok = appendExp(L" 0") && ok;
  }
  std::wstring relationWord;
  // Objectives and unknown relation codes end the row here, without a right side.
  if (!isObjective(relation) && relationText(relation, relationWord))
    ok = appendExp(L" " + relationWord + L" " + numberText(rhs)) && ok;
  return appendExp(L"\n") && ok;
}

bool CWriterTXT::writeRowHeader(std::int32_t row, std::wstring_view name, std::int32_t relation,
                                std::int32_t rowClass) {
  std::wstring head = rowHead(row, name, relation);
  if (!name.empty()) head += L" : " + std::wstring(name);
  // A class outside 1 to 5 adds no word to the header.
  switch (rowClass) {
    case 1:
      head += L" : linear";
      break;
    case 2:
      head += L" : quadratic";
      break;
    case 3:
      head += L" : nonlinear";
      break;
    case 4:
    case 5:
      head += L" : nonsmooth";
      break;
    default:
      break;
  }
  head += isObjective(relation) ? L" : objval" : L" : conval";
  bool ok = appendExp(head);
  std::wstring relationWord;
  // The comparison is with 0, not with a right side; this fits the lines of writeRowValue that
  // subtract a constant or an expression from conval.
  if (!isObjective(relation) && relationText(relation, relationWord))
    ok = appendExp(L" " + relationWord + L" 0") && ok;
  return appendExp(L"\n") && ok;
}

bool CWriterTXT::writeColumnBounds(std::int32_t column, std::wstring_view name,
                                   std::int32_t type, double lower, double upper) {
  const bool hasLower = lower > -kInfinity;
  const bool hasUpper = upper < kInfinity;
  // Dialect 3 writes nothing for a column without bounds, and this counts as success.
  if (dialect() == 3 && !hasLower && !hasUpper) return true;
  const std::wstring columnText = columnName(column);
  std::wstring line;
  if (dialect() == 2) {
    line = columnText;
    if (!name.empty()) line += L" : " + std::wstring(name);
    // An integer column with bounds 0 and 1 is called binary, one with bounds 0 and 5 integer; in
    // both cases the bounds follow on the same line.
    if (type == 2 || (type == 3 && lower == 0 && upper == 1))
      line += L" : binary";
    else if (type == 3)
      line += L" : integer";
    else if (type == 4)
      line += L" : real";
    if (hasLower || hasUpper) line += L" : ";
  }
  if (hasLower && hasUpper)
    line += numberText(lower) + L" <= " + columnText + L" <= " + numberText(upper);
  else if (hasLower)
    line += columnText + L" >= " + numberText(lower);
  else if (hasUpper)
    line += columnText + L" <= " + numberText(upper);
  return appendExp(line + L"\n");
}

bool CWriterTXT::writeColumnName(std::int32_t column) {
  return appendExp(columnName(column) + L" ");
}

bool CWriterTXT::writeRowsSection(bool maximize) {
  bool ok = writeSection(L"OBJSENSE", true, false);
  ok = appendExp(maximize ? L" MAX\n" : L" MIN\n") && ok;
  ok = writeSection(L"ROWS", true, false) && ok;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Relation* relation = findRelation(rows_[i].relation);
    // The lines written so far stay in the output; the caller learns of the stop only from the
    // result.
    if (!relation) return false;
    std::wstring line = L" " + std::wstring(relation->letter) + L"  ";
    // These names must agree with listingRowName, since the COLUMNS and RHS sections refer to rows
    // by them. The number is the position in the list, so with an objective at position 0 the
    // first constraint gets number 1.
    if (isObjective(rows_[i].relation))
      line += L"obj";
    else
      line += namePrefix.empty() ? rows_[i].reference : namePrefix + std::to_wstring(i);
    ok = appendExp(line + L"\n") && ok;
  }
  return ok;
}

std::wstring CWriterTXT::listingRowName(std::size_t i) const {
  if (i < rows_.size() && isObjective(rows_[i].relation)) return L"obj";
  if (!namePrefix.empty()) return namePrefix + std::to_wstring(i);
  return i < rows_.size() ? rows_[i].reference : std::wstring();
}

std::wstring CWriterTXT::boundsColumnName(std::int32_t column) const {
  if (!variablePrefix.empty()) return variablePrefix + std::to_wstring(column);
  const std::size_t index = static_cast<std::size_t>(column - 1);
  if (index < columns_.size() && !columns_[index].reference.empty())
    return columns_[index].reference;
  return L"var" + std::to_wstring(column);
}

bool CWriterTXT::writeColumnsSection(std::int32_t columnCount, std::int32_t rowCount,
                                     const Matrix& table) {
  if (!writeSection(L"COLUMNS", true, false)) return false;
  bool ok = true;
  // A negative row count becomes 0 before the conversion to an unsigned size, where it would turn
  // into a huge number; rows beyond the table are left out.
  const std::size_t rowTotal = std::min<std::size_t>(rowCount > 0 ? rowCount : 0, table.size());
  // Entries go two to a line; the first of a line is preceded by `lead`.
  auto pairEntries = [&](const std::wstring& lead,
                         const std::vector<std::pair<std::wstring, double>>& entries) {
    std::wstring line;
    for (std::size_t k = 0; k < entries.size(); ++k) {
      // Three entries give two lines, the second with one entry, and both begin with the lead. An
      // empty list writes nothing, so a column of zeros has no line.
      if (k % 2 == 0) line = padded(lead, 14);
      line += padded(entries[k].first, 10) + padded(numberText(entries[k].second), 15);
      if (k % 2 == 1 || k + 1 == entries.size()) ok = appendExp(line + L"\n") && ok;
    }
  };
  for (std::int32_t j = 1; j <= columnCount; ++j) {
    std::vector<std::pair<std::wstring, double>> entries;
    for (std::size_t i = 0; i < rowTotal; ++i) {
      // The position of column j in row i's coefficient array.
      std::size_t position = 0;
      // An empty column list marks a dense row, as does a row without a listing record.
      const std::vector<std::int32_t>* sparse =
          i < rows_.size() && !rows_[i].columns.empty() ? &rows_[i].columns : nullptr;
      if (sparse) {
        // For a sparse row with columns 2 and 5, column 5 is found at k = 1 and gets position 2,
        // while column 3 keeps position 0. If a column is listed twice, the later place counts.
        for (std::size_t k = 0; k < sparse->size(); ++k)
          if ((*sparse)[k] == j) position = k + 1;
      } else {
        position = static_cast<std::size_t>(j);
      }
      // Slot 0 of a table row holds the right side, so position 0 can stand for a column that the
      // row does not use.
      if (position == 0 || position >= table[i].size() || !isNonZero(table[i][position])) continue;
      entries.emplace_back(listingRowName(i), table[i][position]);
    }
    pairEntries(L"    " + variablePrefix + std::to_wstring(j), entries);
  }
  ok = writeSection(L"RHS", true, false) && ok;
  std::vector<std::pair<std::wstring, double>> rhs;
  for (std::size_t i = 0; i < rowTotal; ++i) {
    if (i < rows_.size() && isObjective(rows_[i].relation)) continue;
    // Zero right sides are left out, like zero coefficients.
    if (table[i].empty() || !isNonZero(table[i][0])) continue;
    rhs.emplace_back(listingRowName(i), table[i][0]);
  }
  pairEntries(L"    RHS1", rhs);
  ok = writeSection(L"BOUNDS", true, false) && ok;
  for (std::int32_t j = 1; j <= columnCount; ++j) {
    const std::size_t index = static_cast<std::size_t>(j - 1);
    // A column without a record gets the defaults, real from 0 with no upper bound, for which
    // writeBounds has nothing to write.
    const ListingColumn column = index < columns_.size() ? columns_[index] : ListingColumn{};
    if (!writeBounds(j, column)) return false;
  }
  return ok;
}

bool CWriterTXT::writeBounds(std::int32_t column, const ListingColumn& record) {
  if (record.inCone || record.inAllDifferent) {
    // The context may be null; the refusal is then reported by the result alone. A column in both
    // a cone and an all-different group gets the cone error.
    if (context_)
      context_->setError(record.inCone ? kErrorConeColumn : kErrorAllDifferentColumn);
    return false;
  }
  const std::wstring name = padded(boundsColumnName(column), 10);
  auto line = [&](const wchar_t* type, const double* value) {
    // BV, FR and MI lines carry no number, which the null value pointer expresses.
    std::wstring text = padded(L" " + std::wstring(type) + L" BND1", 14) + name;
    if (value) text += numberText(*value);
    return appendExp(text + L"\n");
  };
  const bool integer = record.type == 3;
  const bool hasLower = record.lower > -kInfinity;
  const bool hasUpper = record.upper < kInfinity;
  // Only a column free in {0, 1} is binary; a fixed integer column keeps
  // its value through LI and UI.
  if (record.type == 2 || (integer && record.lower == 0 && record.upper == 1))
    return line(L"BV", nullptr);
  if (!hasLower && !hasUpper) return line(L"FR", nullptr);
  bool ok = true;
  // Without a lower bound the reader takes 0: a finite upper bound alone
  // needs the lower one opened.
  if (!hasLower) ok = line(L"MI", nullptr);
  // A lower bound of 0 goes unwritten only for a column that is not integer and has no upper
  // bound. A real column from 0 to 10 gets LB 0 and UB 10; an integer column from 0 upwards gets
  // LI 0, which also shows its type.
  if (hasLower && (record.lower != 0 || hasUpper || integer))
    ok = line(integer ? L"LI" : L"LB", &record.lower) && ok;
  if (hasUpper) ok = line(integer ? L"UI" : L"UB", &record.upper) && ok;
  // The SC line repeats the upper bound, so it needs a finite one.
  if (record.semiContinuous && hasUpper) ok = line(L"SC", &record.upper) && ok;
  return ok;
}

bool CWriterTXT::writeQuadraticSection(std::int32_t row, std::int32_t columnCount,
                                       const Matrix& matrix) {
  const std::wstring head =
      row < 0 ? std::wstring(L"QMATRIX") : L"QCMATRIX  " + namePrefix + std::to_wstring(row);
  bool ok = writeSection(head, true, false);
  // Every pair is written, zeros and both triangles included: two columns give four lines.
  for (std::int32_t i = 1; i <= columnCount; ++i)
    for (std::int32_t j = 1; j <= columnCount; ++j)
      ok = appendExp(padded(L"    " + variablePrefix + std::to_wstring(i), 14) +
                     padded(variablePrefix + std::to_wstring(j), 10) +
                     padded(numberText(entryOf(matrix, i - 1, j - 1)), 15) + L"\n") &&
           ok;
  return ok;
}
