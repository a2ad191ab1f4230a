// A model text (UTF-8) read by the model reader in its three passes
// (inputs, data, models), each after a cleared error state, with a host
// that only records what it is told. No run driver exists yet to run the
// model after reading it. Every outcome, errors included, is fine; a crash,
// a sanitizer report or a hang is a finding.
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/model/CModelReader.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "tests/support/RecordingHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  const std::wstring text = fromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  Context context;
  context.symbolTable = std::make_unique<SymbolTable>(&context);
  context.referenceNamer = std::make_unique<ReferenceNamer>(&context);
  context.functionTable = std::make_unique<CFunctionTable>(&context);
  context.evaluator = std::make_unique<CEvaluator>(&context);
  context.formulaCompiler = std::make_unique<CFormulaCompiler>(&context);
  test::RecordingHost host;
  CModelReader reader(&context, &host, nullptr, text.c_str());
  for (bool (CModelReader::*pass)() : {&CModelReader::readInputs, &CModelReader::readData, &CModelReader::readModels}) {
    context.clearError(-1);
    context.errorDetail = std::make_unique<ErrorDetail>();
    (reader.*pass)();
  }
  return 0;
}
