/*
 * Generates the source lines of a model in VB, C# or C++: declarations, initial values,
 * assignments, loops, conditions and coefficient entries. Small helpers settle the language
 * differences, such as subscripts, literals and line ends, and the larger methods build on them
 * and hand finished lines to writeDimLine, writeIniLine or writeExpLine. Expressions passed
 * between methods carry a class digit in front of their text, 0 for one that can be used as an
 * operand without parentheses, and expressionBody must strip it before the text is written.
 * Methods that write several lines usually go on after a failed write and report the failure in
 * their result.
 */
#include "dagkelvo/writers/CCodeWriter.h"

#include "dagkelvo/model/ValueConstantText.h"
#include "dagkelvo/writers/CWriterTXT.h"
#include "dagkelvo/writers/ValueCodeText.h"
#include "kelvomod/model/StrictJsonText.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cstdio>
#include <string>

namespace {

using Language = CCodeWriter::Language;

// Index into the language tables. It relies on the enum order: vb must be 0, since the operator
// table has no vb column and is read with this index minus one.
std::size_t column(Language language) { return static_cast<std::size_t>(language); }

// One function's name by target: slot 0 for VB dialect 6, slot 1 for VB dialect 7, slots 2 and 3
// for the other two languages. A null slot means there is no special name and functionName falls
// back to the library call.
struct CodeFunctionNames {
  std::int32_t code;
  const wchar_t* names[4];
};

#include "dagkelvo/writers/CodeWriterTables.inc"

std::wstring number(std::int32_t n) { return std::to_wstring(n); }

}  // namespace

// Builds a minus b and drops zero operands. With a "0x" and b "1y+z" the result is "1x-(y+z)"; the
// parentheses keep the minus applied to all of b. With a zero and b "0y" it is "1-y", and two
// plain zeros give "00". The class stays 0 only when a has class 0 and nothing is subtracted.
std::wstring subtractExpression(std::wstring_view a, std::wstring_view b) {
  const bool aZero = isZeroExpression(a);
  const bool bZero = isZeroExpression(b);
  std::wstring result = expressionClass(a) != 0 || !bZero ? L"1" : L"0";
  if (aZero && bZero) return result + L"0";
  if (!aZero) result += expressionBody(a);
  if (!bZero) {
    result += L"-";
    if (expressionClass(b) == 1)
      result += L"(" + std::wstring(expressionBody(b)) + L")";
    else
      result += expressionBody(b);
  }
  return result;
}

CCodeWriter::CCodeWriter(Language language, kelvo::Context* context, const std::string& folder,
                         std::int32_t typeCode, std::int32_t dialect)
    : CWriter(context, folder, typeCode, dialect), language_(language) {}

// VB ends a statement with the line itself; the other languages need the semicolon.
std::wstring CCodeWriter::statement(std::wstring_view text) const {
  return language_ == Language::vb ? std::wstring(text) : std::wstring(text) + L";";
}

std::wstring CCodeWriter::subscript(std::wstring_view a) const {
  return language_ == Language::vb ? L"(" + std::wstring(a) + L")"
                                   : L"[" + std::wstring(a) + L"]";
}

// Two indices share one pair of parentheses in VB, "(1,2)", but take a pair of brackets each
// elsewhere, "[1][2]".
std::wstring CCodeWriter::subscript(std::wstring_view a, std::wstring_view b) const {
  if (language_ == Language::vb) return L"(" + std::wstring(a) + L"," + std::wstring(b) + L")";
  return L"[" + std::wstring(a) + L"][" + std::wstring(b) + L"]";
}

std::wstring CCodeWriter::stringLiteral(std::wstring_view text) const {
  if (language_ != Language::vb) {
    // A JSON string is a C# literal, and after an "L" a C++ wide one.
    std::wstring out = language_ == Language::cpp ? L"L" : L"";
    kelvo::appendJsonString(out, text);
    return out;
  }
  // VB doubles a quote; a control character is joined in by its code.
  std::wstring out = L"\"";
  // A tab between a and b becomes "a" & ChrW(9) & "b": the literal is closed, the code joined in
  // and the literal reopened. The unsigned cast keeps a negative wchar_t from passing as a control
  // character.
  for (wchar_t c : text) {
    const unsigned code = static_cast<unsigned>(c);
    if (c == L'"')
      out += L"\"\"";
    else if (code < 0x20 || code == 0x7F)
      out += L"\" & ChrW(" + std::to_wstring(code) + L") & \"";
    else
      out += c;
  }
  return out + L"\"";
}

// C++ cannot assign to a character array, so the text is copied in with wcscpy; elsewhere a plain
// assignment does.
std::wstring CCodeWriter::textAssignment(std::wstring_view target, std::wstring_view text) const {
  if (language_ == Language::cpp)
    return L"wcscpy(" + std::wstring(target) + L", " + stringLiteral(text) + L");";
  return statement(std::wstring(target) + L" = " + stringLiteral(text));
}

// Gives the right-hand side for a value, or false when it has no form as a single expression, as
// with an array that expressionValue does not accept. usesLoop tells the caller whether the text
// depends on the loop variables r and c.
bool CCodeWriter::valueCodeText(const kelvo::Value& value, std::wstring& out,
                                bool& usesLoop) const {
  usesLoop = false;
  if (value.kind == kelvo::kind::text) {
    out = stringLiteral(value.text);
    return true;
  }
  if (value.kind == kelvo::kind::error) {
    out = errorValueName(kelvo::errorValueFromNumber(value.number));
    return true;
  }
  // Tried before the constant, so a number that stands for an expression is written as that
  // expression and not as its current value.
  if (expressionValue(value, out, usesLoop)) return true;
  std::uint8_t flag = 0;
  return kelvo::isScalarNumberKind(value.kind) && valueToConstantText(value, out, flag, nullptr);
}

bool CCodeWriter::operatorSymbol(std::int32_t code, std::wstring& out) {
  if (language_ == Language::vb) return binaryOperatorSymbol(code, out);
  // The table starts at code 18, so code 18 reads row 0 and code 29 row 11; the check keeps the
  // index inside it. On false, out is left unchanged.
  if (code < 18 || code > 29) return false;
  const wchar_t* symbol = kCodeOperatorSymbols[code - 18][column(language_) - 1];
  if (!symbol) return false;
  out = symbol;
  return true;
}

// Looks for a name in a fixed order: the given name when bit 32768 is set or the code is 0, then
// the table, then a call on the function library, such as "XF->" or "XF." before the upper-case
// name. In VB dialects other than 6 and 7 it succeeds at once and leaves out as the caller passed
// it.
bool CCodeWriter::functionName(std::int32_t code, std::wstring_view name, std::wstring& out) {
  if (language_ == Language::vb && dialect() != 6 && dialect() != 7) return true;
  if ((code & 32768) && !name.empty()) {
    out = name;
    return true;
  }
  if (code == 0) {
    out = name;
    return !name.empty();
  }
  // Only dialects 6 and 7 are left for VB here, so slot 1 means dialect 7. The other languages
  // have indices 1 and 2 and land on slots 2 and 3.
  const std::size_t slot = language_ == Language::vb ? (dialect() == 6 ? 0 : 1)
                                                     : column(language_) + 1;
  for (const CodeFunctionNames& row : kCodeFunctionNames)
    if (row.code == code && row.names[slot]) {
      out = row.names[slot];
      return true;
    }
  if (name.empty()) return false;
  out = (language_ == Language::cpp ? L"XF->" : L"XF.") + upperAsciiText(name);
  return true;
}

// A negative index stands for the loop variable: row -1 and column 3 give "[r][3]", or "(r,3)" in
// VB.
bool CCodeWriter::indexSuffix(std::wstring& out, std::int32_t row, std::int32_t column) {
  out = subscript(row < 0 ? L"r" : number(row), column < 0 ? L"c" : number(column));
  return true;
}

// An unknown code still yields a usable type, that of row 0, along with false. declareVariable
// ignores the result and depends on that text. The dialect 7 replacements come last so that they
// also cover this fallback.
bool CCodeWriter::typeName(std::int32_t code, std::wstring& out) {
  const bool known = code >= 0 && code <= 7;
  const std::size_t row = known ? static_cast<std::size_t>(code) : 0;
  out = kCodeTypeNames[row][column(language_)];
  if (language_ == Language::vb && dialect() == 7 && row == 0) out = L"Object";
  if (language_ == Language::vb && dialect() == 7 && row == 1) out = L"Char";
  return known;
}

// Codes 3 and 4 both give L, 5 and 6 both give G, and 1 gives E. Other codes give O with a false
// result, though out is still filled. VB has no single-quoted character literal, hence the Asc
// call.
bool CCodeWriter::relationText(std::int32_t code, std::wstring& out) {
  const wchar_t* letter = L"O";
  if (code == 1) letter = L"E";
  if (code == 3 || code == 4) letter = L"L";
  if (code == 5 || code == 6) letter = L"G";
  out = language_ == Language::vb ? L"Asc(\"" + std::wstring(letter) + L"\")"
                                  : L"'" + std::wstring(letter) + L"'";
  return *letter != L'O';
}

// The library text is set in every case; false only says that the VB dialect is neither 6 nor 7.
bool CCodeWriter::setFunctionLibrary() {
  switch (language_) {
    case Language::vb:
      functionLibrary_ = dialect() == 7 ? L"DIREZARuv.XLFuncClass()" : L"XLFunc";
      return dialect() == 6 || dialect() == 7;
    case Language::cs:
      functionLibrary_ = L"CmXLFunc()";
      return true;
    default:
      functionLibrary_ = libraryFolder + L"/VZFunc.tlb";
      return true;
  }
}

// With rows 0 a scalar is declared, and with columns 0 a one-dimensional array. VB states the
// highest index instead of the size, so 3 rows and 4 columns become "(2,3)" there and "[3][4]"
// elsewhere.
bool CCodeWriter::declareVariable(std::wstring_view name, std::int32_t type, std::int32_t rows,
                                  std::int32_t columns) {
  std::wstring typeText;
  typeName(type, typeText);
  std::wstring dimensions;
  if (rows > 0 && language_ == Language::vb)
    dimensions = columns > 0 ? subscript(number(rows - 1), number(columns - 1))
                             : subscript(number(rows - 1));
  else if (rows > 0)
    dimensions = columns > 0 ? subscript(number(rows), number(columns)) : subscript(number(rows));
  if (language_ == Language::vb)
    return writeDimLine(L"Dim " + std::wstring(name) + dimensions + L" As " + typeText);
  return writeDimLine(typeText + L" " + std::wstring(name) + dimensions + L";");
}

// The text goes out as it is, so a string must already be a literal. element counts from 1 and the
// generated index from 0, so element 5 writes index 4; a negative element means the name has no
// subscript.
bool CCodeWriter::initText(std::wstring_view name, std::wstring_view text, std::int32_t element) {
  const std::wstring target =
      element < 0 ? std::wstring(name) : std::wstring(name) + subscript(number(element - 1));
  return writeIniLine(statement(target + L" = " + std::wstring(text)));
}

bool CCodeWriter::initNumber(std::wstring_view name, double value, std::int32_t element) {
  const std::wstring target =
      element < 0 ? std::wstring(name) : std::wstring(name) + subscript(number(element - 1));
  return writeIniLine(statement(target + L" = " + numberText(value)));
}

// Row and column are already zero-based, while variable numbers count from 1: an element bound to
// variable 3 is set from var[2]. Any other element is written as its number.
bool CCodeWriter::writeNumberElement(std::wstring_view name, std::int32_t row,
                                     std::int32_t column, const kelvo::Value& element) {
  const std::wstring target = std::wstring(name) + subscript(number(row), number(column));
  std::int32_t variable = 0;
  if (isBoundToVariable(element, variable))
    return writeIniLine(statement(target + L" = var" + subscript(number(variable - 1))));
  return writeIniLine(statement(target + L" = " + numberText(element.number)));
}

// Writes the start value of a scalar or, cell by cell, of an array. Array elements that are
// neither numeric nor text produce no line, and a value of another kind or without array data
// writes nothing and still counts as success.
bool CCodeWriter::initValue(std::wstring_view name, const kelvo::Value& value) {
  const kelvo::ValueKind kind = value.kind;
  if (kind == kelvo::kind::error)
    return writeIniLine(
        statement(std::wstring(name) + L" = " +
                  errorValueName(kelvo::errorValueFromNumber(value.number))));
  // The range test depends on the order of the kind constants: whatever lies from missing to
  // number is written through its number.
  if (kind >= kelvo::kind::missing && kind <= kelvo::kind::number) {
    std::int32_t variable = 0;
    if (isBoundToVariable(value, variable))
      return writeIniLine(
          statement(std::wstring(name) + L" = var" + subscript(number(variable - 1))));
    return initNumber(name, value.number, -1);
  }
  if (kind == kelvo::kind::text) return writeIniLine(textAssignment(name, value.text));
  if (kind != kelvo::kind::array || !value.array) return true;
  bool ok = true;
  const kelvo::ValueArray& array = *value.array;
  for (std::int32_t r = 0; r < array.rows; ++r)
    for (std::int32_t c = 0; c < array.columns; ++c) {
      const kelvo::Value& element = array.at(r, c);
      // The write stands before "&& ok" so that an earlier failure does not suppress the remaining
      // elements.
      if (element.kind >= kelvo::kind::missing && element.kind <= kelvo::kind::number)
        ok = writeNumberElement(name, r, c, element) && ok;
      else if (element.kind == kelvo::kind::text)
        ok = writeIniLine(textAssignment(std::wstring(name) + subscript(number(r), number(c)),
                                         element.text)) &&
             ok;
    }
  return ok;
}

// Names run tmp1, tmp2 and so on. The counter is raised before the declaration, so a failed one
// does not free its name for reuse.
bool CCodeWriter::newTemporary(std::wstring& name) {
  ++temporaryCounter_;
  name = L"tmp" + std::to_wstring(temporaryCounter_);
  return declareVariable(name, 0, 0, 0);
}

// Stores the expression in a new temporary and replaces it by that name, so the caller can repeat
// it without repeating the calculation. The replacement has class 0, since a bare name needs no
// parentheses, and is made even if a write failed.
bool CCodeWriter::toTemporary(std::wstring& expression) {
  std::wstring name;
  bool ok = newTemporary(name);
  ok = writeExpLine(statement(name + L" = " + std::wstring(expressionBody(expression)))) && ok;
  expression = L"0" + name;
  return ok;
}

// The last value is included in both forms, so a loop over n cells must pass n - 1. Every call
// needs a matching endLoop.
bool CCodeWriter::beginLoop(std::wstring_view variable, std::int32_t first, std::int32_t last) {
  const std::wstring v(variable);
  if (language_ == Language::vb)
    return writeExpLine(L"For " + v + L"=" + number(first) + L" To " + number(last));
  return writeExpLine(L"for (" + v + L"=" + number(first) + L"; " + v + L"<=" + number(last) +
                      L"; " + v + L"++) {");
}

bool CCodeWriter::endLoop() { return writeExpLine(language_ == Language::vb ? L"Next" : L"}"); }

// Takes the condition, the value if true and optionally the value if false. A condition that
// cannot be expressed returns false before any line is written; a failing branch is only noted,
// and the lines after it still follow.
bool CCodeWriter::writeIf(std::wstring_view target, std::int32_t count,
                          const kelvo::Value* arguments, std::int32_t indent) {
  if (count < 2 || !arguments) return false;
  const std::wstring lead = indentText(indent);
  const std::wstring inner = indentText(indent + 1);
  const bool vb = language_ == Language::vb;
  std::wstring text;
  bool usesLoop = false;
  if (!valueCodeText(arguments[0], text, usesLoop)) return false;
  bool ok = writeExpLine(vb ? lead + L"If " + text + L" Then" : lead + L"if (" + text + L")");
  auto branch = [&](std::int32_t k) {
    // Used when the argument is absent: with two arguments the else branch assigns 0.0.
    std::wstring value = L"0.0";
    if (k < count && !valueCodeText(arguments[k], value, usesLoop)) return false;
    return writeExpLine(statement(inner + std::wstring(target) + L" = " + value));
  };
  ok = branch(1) && ok;
  ok = writeExpLine(lead + (vb ? L"Else" : L"else")) && ok;
  ok = branch(2) && ok;
  return writeExpLine(vb ? L"EndIf" : L"") && ok;
}

// Assigns one value to a scalar or to all cells of a range. The text is settled first, so an
// unsupported value fails without writing anything.
bool CCodeWriter::assignCell(std::wstring_view name, const kelvo::Value& value,
                             std::int32_t rows, std::int32_t columns) {
  std::wstring text;
  bool usesLoop = false;
  if (value.kind == kelvo::kind::text)
    text = stringLiteral(value.text);
  else if (expressionValue(value, text, usesLoop))
    ;
  else if (kelvo::isScalarNumberKind(value.kind))
    text = numberText(value.number);
  else
    return false;
  if (rows <= 0 && columns <= 0) {
    bool ok = true;
    // There are no loops around a scalar, so r and c are set to 0 first to give the expression
    // defined indices.
    if (usesLoop) {
      ok = writeExpLine(statement(L"r = 0"));
      ok = writeExpLine(statement(L"c = 0")) && ok;
    }
    return writeExpLine(statement(std::wstring(name) + L" = " + text)) && ok;
  }
  std::wstring index;
  // A dimension of size 1 gets the fixed index 0 and no loop: 1 row and 3 columns write name[0][c]
  // with c from 0 to 2.
  indexSuffix(index, rows > 1 ? -1 : 0, columns > 1 ? -1 : 0);
  bool ok = true;
  if (rows > 1) ok = beginLoop(L"r", 0, rows - 1);
  if (columns > 1) ok = beginLoop(L"c", 0, columns - 1) && ok;
  ok = writeExpLine(statement(std::wstring(name) + index + L" = " + text), 1) && ok;
  // Both closing lines have the same text, so only their number must match the loops opened above.
  if (rows > 1) ok = endLoop() && ok;
  if (columns > 1) ok = endLoop() && ok;
  return ok;
}

bool CCodeWriter::copyCells(std::wstring_view target, std::wstring_view source, bool targetRange,
                            bool sourceRange, std::int32_t targetRow, std::int32_t targetColumn,
                            std::int32_t sourceRow, std::int32_t sourceColumn, bool relative) {
  // With relative set, the indices are offsets from the loop variables: row 2 and column 5 give
  // "[2+r][5+c]". The caller then has to place the line inside loops over r and c.
  auto cell = [&](std::wstring_view name, std::int32_t row, std::int32_t column) {
    if (relative)
      return std::wstring(name) + subscript(number(row) + L"+r", number(column) + L"+c");
    return std::wstring(name) + subscript(number(row), number(column));
  };
  std::wstring left(target);
  std::wstring right(source);
  if (targetRange) left = cell(target, targetRow, targetColumn);
  // A range target with a single source keeps the bare source name, which puts the same value into
  // the addressed cell.
  if (targetRange && sourceRange) right = cell(source, sourceRow, sourceColumn);
  if (!targetRange && sourceRange)
    right = std::wstring(source) + subscript(number(targetRow), number(targetColumn));
  return writeExpLine(statement(left + L" = " + right));
}

// Row -1 addresses the objective value, other rows an entry of lhs. The expression is written
// unchanged, so it must come without its class digit.
bool CCodeWriter::writeRowValue(std::wstring_view expression, std::int32_t row, bool subtract,
                                double constant) {
  const std::wstring e(expression);
  if (row == -1)
    return writeExpLine(statement((language_ == Language::vb ? L"objval" : L"objval[0]") +
                                  std::wstring(L" = ") + e));
  const std::wstring lhs = L"lhs" + subscript(number(row));
  // A nonzero constant takes precedence over the expression and subtract, which are then ignored.
  // Both subtracting forms read lhs back, so the generated code must have assigned that row
  // earlier.
  if (constant != 0)
    return writeExpLine(statement(lhs + L" = " + lhs + L" - " + numberText(constant)));
  // The parentheses keep the minus applied to the whole expression: x+1 becomes lhs[2] - (x+1).
  if (subtract) return writeExpLine(statement(lhs + L" = " + lhs + L" - (" + e + L")"));
  if (!e.empty()) return writeExpLine(statement(lhs + L" = " + e));
  return writeExpLine(L"");
}

// "02" is the exponent 2 with class digit 0.
bool CCodeWriter::squareText(const std::wstring& expression, std::wstring& out) {
  return powerText(expression, L"02", out);
}

// Function arguments need no parentheses, so only VB's ^ has to guard its operands: base "1a+b"
// with exponent "02" gives "0(a+b)^2". The result has class 0 in all languages.
bool CCodeWriter::powerText(const std::wstring& base, const std::wstring& exponent,
                            std::wstring& out) {
  if (language_ != Language::vb) {
    out = std::wstring(language_ == Language::cs ? L"0Math.Pow(" : L"0pow(") +
          std::wstring(expressionBody(base)) + L", " + std::wstring(expressionBody(exponent)) +
          L")";
    return true;
  }
  auto operand = [](const std::wstring& e) {
    const std::wstring body(expressionBody(e));
    return expressionClass(e) == 0 ? body : L"(" + body + L")";
  };
  out = L"0" + operand(base) + L"^" + operand(exponent);
  return true;
}

// n is used as a zero-based index, unlike the variable numbers in writeNumberElement, which are
// reduced by one first.
bool CCodeWriter::variableText(std::wstring& out, std::int32_t n) {
  out = L"0var" + subscript(number(n));
  return true;
}

// Writes one row of coefficients, with row -1 going to the objective entries, where subtract has
// no effect. Otherwise neighbouring coefficients lie stride entries apart in matval: row 2 with
// stride 5 puts the third one at 2 + 5 * 2 = 12.
bool CCodeWriter::writeCoefficients(std::int32_t count, const GradientTexts* gradient,
                                    std::int32_t row, std::int32_t stride, bool subtract) {
  bool ok = true;
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::int32_t position = row + stride * (i - 1);
    const std::size_t k = static_cast<std::size_t>(i - 1);
    // Without a gradient, or past its end, the entry counts as zero.
    const std::wstring entry = gradient && k < gradient->size() ? (*gradient)[k] : L"00";
    if (row == -1) {
      ok = writeExpLine(statement(L"obj" + subscript(number(i - 1)) + L" = " +
                                  std::wstring(expressionBody(entry)))) &&
           ok;
      continue;
    }
    const std::wstring target = L"matval" + subscript(number(position));
    // Zeros are written out here, so the entry has a value that a later subtracting call can read.
    if (!subtract) {
      ok = writeExpLine(statement(target + L" = " + std::wstring(expressionBody(entry)))) && ok;
    } else if (!isZeroExpression(entry)) {
      // The target gets a class digit so that subtractExpression can take it as an operand. Zero
      // entries are skipped above because subtracting them would change nothing.
      const std::wstring difference = subtractExpression(L"0" + target, entry);
      ok = writeExpLine(statement(target + L" = " + std::wstring(expressionBody(difference)))) &&
           ok;
    }
  }
  return ok;
}
