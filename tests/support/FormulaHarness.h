#pragma once
// A context set up for evaluation (symbol table, function table and
// evaluator), with makers of operand Symbols and a hand assembler of
// formula code.

#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/CallDescriptor.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Opcode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::test {

class FormulaHarness {
 public:
  FormulaHarness() {
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    context.functionTable = std::make_unique<CFunctionTable>(&context);
    context.evaluator = std::make_unique<CEvaluator>(&context);
  }

  CEvaluator& evaluator() { return *context.evaluator; }
  CFunctionTable& functions() { return *context.functionTable; }

  // A new Symbol with a name of its own.
  Symbol& symbol() {
    Symbol* s = context.symbolTable->findOrInsert(L"s" + std::to_wstring(++made_));
    return *s;
  }
  Symbol& number(double x) {
    Symbol& s = symbol();
    s.value.setNumber(x);
    return s;
  }
  // An array Symbol; rows are given as lists of numbers.
  Symbol& array(std::initializer_list<std::initializer_list<double>> rows) {
    Symbol& s = symbol();
    s.value.makeArray(static_cast<std::int32_t>(rows.size()),
                      static_cast<std::int32_t>(rows.begin()->size()));
    std::int32_t r = 0;
    for (const auto& row : rows) {
      std::int32_t c = 0;
      for (double x : row) s.value.array->at(r, c++).setNumber(x);
      ++r;
    }
    return s;
  }
  // The descriptor Symbol of a call of code with argc arguments.
  Symbol& call(BuiltinCode code, std::int32_t argc) {
    Symbol& s = symbol();
    s.value.setNumber(*encodeCallDescriptor(code, argc));
    return s;
  }

  // The formula Symbol whose code the assembler writes, made current.
  Symbol& formula(std::int32_t capacityChars = 64) {
    Symbol& f = symbol();
    f.definition = std::make_unique<CodeBlock>();
    f.definition->code = std::make_unique<CodeSegment>(context, capacityChars);
    formula_ = &f;
    context.setCurrentSymbol(&f);
    return f;
  }
  void emit(std::uint8_t op) { formula_->definition->code->emitByte(op); }
  void emit(std::uint8_t op, const Symbol& operand) {
    emit(op);
    formula_->definition->code->emitInt(operand.id);
  }

  // Ends the code and runs it; the result is copied out.
  Value& run(std::int32_t* depth = nullptr) {
    emit(OpEnd);
    context.symbolTable->rebuildIdArray();
    result.assign(*evaluator().run(formula_, depth));
    return result;
  }

  ErrorCode firstError() const { return context.errorCount > 0 ? context.errorCode : kNoError; }

  // The numbers of an array Value, row by row.
  static std::vector<std::vector<double>> numbers(const Value& v) {
    std::vector<std::vector<double>> rows;
    if (v.kind != kind::array || !v.array) return rows;
    for (std::int32_t r = 0; r < v.array->rows; ++r) {
      rows.emplace_back();
      for (std::int32_t c = 0; c < v.array->columns; ++c)
        rows.back().push_back(v.array->at(r, c).number);
    }
    return rows;
  }

  Context context;
  Value result{&context};

 private:
  std::int32_t made_ = 0;
  Symbol* formula_ = nullptr;
};

}  // namespace kelvo::test
