#pragma once
// A small assembler of FEEL code for tests: instructions are appended in
// order, constants become symbols of the table, and finish() hands back a
// FeelExpression ready to run.

#include "kelvomod/decision/feel/FeelExpression.h"
#include "kelvomod/decision/feel/FeelOpcode.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "tests/support/FeelCode.h"  // also built into the benchmarks

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::test {

class FeelAssembler {
 public:
  FeelAssembler(Context& context, SymbolTable& symbols) : context_(context), symbols_(symbols) {}

  // A symbol of the table (made when missing).
  Symbol& symbol(const std::wstring& name) { return *symbols_.findOrInsert(name); }
  // A fresh symbol holding the number, for constants and pushes.
  Symbol& constant(double x) {
    std::wstring name;
    do name = L"#constant" + std::to_wstring(++constants_);
    while (symbols_.find(name));  // assemblers sharing a table keep their constants apart
    Symbol& s = symbol(name);
    s.value.setContext(&context_);
    s.value.setNumber(x);
    return s;
  }

  FeelAssembler& op(FeelOpcode opcode) {
    bytes_.push_back(static_cast<std::uint8_t>(opcode));
    return *this;
  }
  // An instruction with a raw 4-byte operand (a symbol id or a jump offset).
  FeelAssembler& withInt(FeelOpcode opcode, std::int32_t operand) {
    op(opcode);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(operand >> (8 * i)));
    return *this;
  }
  FeelAssembler& withSymbol(FeelOpcode opcode, const Symbol& s) { return withInt(opcode, s.id); }
  FeelAssembler& withConstant(FeelOpcode opcode, double x) {
    return withSymbol(opcode, constant(x));
  }

  FeelAssembler& number(double x) { return withConstant(feelcode::pushGlobal, x); }
  FeelAssembler& text(const std::wstring& t) { return withSymbol(feelcode::pushString, symbol(t)); }
  FeelAssembler& variable(const std::wstring& name) {
    return withSymbol(feelcode::pushSymbol, symbol(name));
  }
  // A list literal of the values pushed before it.
  FeelAssembler& list(std::int32_t rows, std::int32_t columns = 1) {
    return withConstant(feelcode::makeList, rows + (columns > 1 ? columns * 65536.0 : 0));
  }
  FeelAssembler& call(std::int32_t functionId, std::int32_t count) {
    return withConstant(feelcode::callBuiltin, functionId + count * 65536.0);
  }
  // A loop instruction whose body follows it; close the body with op(13).
  FeelAssembler& loop(FeelOpcode opcode, std::int32_t indexCount) {
    const auto body = static_cast<std::int32_t>(bytes_.size()) + 5;
    return withConstant(opcode, indexCount + body * 65536.0);
  }
  // A jump whose target is set later with land(); returns its label.
  std::size_t jump(FeelOpcode opcode) {
    withInt(opcode, 0);
    return bytes_.size() - 4;
  }
  // The jump of the label leads to the next instruction.
  void land(std::size_t label) {
    const auto target = static_cast<std::int32_t>(bytes_.size());
    for (int i = 0; i < 4; ++i) bytes_[label + i] = static_cast<std::uint8_t>(target >> (8 * i));
  }
  // Starts a new piece of code; the symbols stay.
  void reset() { bytes_.clear(); }
  std::int32_t position() const { return static_cast<std::int32_t>(bytes_.size()); }

  // The code so far, ended, with the source text for messages.
  FeelExpression finish(const std::wstring& source) {
    symbols_.rebuildIdArray();
    return feelExpression(context_, source, bytes_);
  }

 private:
  Context& context_;
  SymbolTable& symbols_;
  std::vector<std::uint8_t> bytes_;
  int constants_ = 0;
};

}  // namespace kelvo::test
