/*
 * Builds the interpreter's objects inside one context and takes a model text through its stages,
 * stopping at the first that returns false or leaves an error pending on the thread. The context
 * is created by the first run and shared by the reader, the compiler and the evaluator.
 * evaluateFormulas works on that same context, so it answers false, with nothing reported, when no
 * run has built it yet.
 */
#include "kelvomod/engine/RunDriver.h"

#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFunObjCompiler.h"
#include "kelvomod/model/CModelReader.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorReport.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ModelDocument.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/Utf8.h"

#include <limits>
#include <string>

namespace kelvo {

namespace {

// The run kind of a data-science model.
constexpr std::int32_t kDataScienceModelKind = 11;

}  // namespace

RunDriver::RunDriver(IDMinerApi* h) : host(h) {}

RunDriver::~RunDriver() { release(); }

void RunDriver::release() {
  // The reader was built with a pointer to the context, so it is destroyed first.
  reader_.reset();
  context.reset();
}

bool RunDriver::fail() {
  reportError(context.get(), host);
  return false;
}

bool RunDriver::clean() const { return context->threadErrorCount() == 0; }

bool RunDriver::run(const char* path, const wchar_t* text) {
  // A repeated run reuses the context and the objects it already holds; only the reader is
  // replaced each time. After release everything is built anew.
  if (!context) context = std::make_unique<Context>();
  Context& c = *context;
  if (!c.modelDocument) c.modelDocument = std::make_unique<ModelDocument>(&c);
  if (!c.formulaTable) c.formulaTable = std::make_unique<FormulaTable>(&c);
  if (!c.model) c.model = std::make_unique<CModel>(c);
  c.modelKind = kDataScienceModelKind;
  c.modelTextMode = true;
  if (!c.funObjCompiler) c.funObjCompiler = std::make_unique<CFunObjCompiler>(&c);
  const std::wstring widePath = path ? Vexaro::pathText(path) : std::wstring();
  // Destroys the old reader before the new one is constructed; the assignment alone would keep
  // both alive on one context for a moment.
  reader_.reset();
  // The path wins: the text is passed on only when the path is null.
  reader_ = std::make_unique<CModelReader>(&c, host, path ? widePath.c_str() : nullptr,
                                           path ? nullptr : text);
  if (!clean()) return fail();
  if (!reader_->isDataScienceModel()) {
    // A text that is not even well formed says so first: its model type
    // may be what the broken text hides.
    if (reader_->checkSyntax()) c.setErrorText(kErrorModelTypeMismatch, nullptr, 0, nullptr);
    return fail();
  }
  if (!c.evaluator) c.evaluator = std::make_unique<CEvaluator>(&c);

  if (!reader_->readInputs() || !clean()) return fail();
  if (host) {
    c.describeModelToHost(*host);
    // A frame that cannot be bound ends the run: nothing may run on data
    // that is not there.
    if (!c.bindDataSourceFrames(*host) || !clean()) return fail();
  }
  if (!reader_->readData() || !clean()) return fail();
  if (!c.funObjCompiler->compileAll() || !clean()) return fail();
  // evaluateFormulas has already reported its error, so going through fail here would report it
  // twice.
  if (!evaluateFormulas(true)) return false;
  if (!reader_->readModels() || !clean()) return fail();
  if (host) c.deliverModelSections(*host);
  return clean() || fail();
}

bool RunDriver::evaluateFormulas(bool first) {
  if (!context || !context->formulaTable || !context->evaluator) return false;
  Context& c = *context;
  if (first && c.symbolTable) c.symbolTable->markPlainSymbols(true);
  double number = std::numeric_limits<double>::quiet_NaN();
  // True for the first formula only: three formulas are evaluated with true, false, false.
  bool firstOfPass = true;
  for (Symbol* formula : c.preprocessorFormulas) {
    if (!c.evaluator->evaluateIterative(formula, firstOfPass, number)) return fail();
    firstOfPass = false;
  }
  return clean() || fail();
}

}  // namespace kelvo
