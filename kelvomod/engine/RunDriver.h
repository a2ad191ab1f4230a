#pragma once
// The run of one data-science model text through the interpreter: the
// context and the run objects are built, the model reader reads the text in
// three passes, the model is described to the host and its data frames are
// bound, the preprocessor formulas are compiled and evaluated in order, and
// the read sections are delivered to the host. The first error of the run
// goes to the host's error slot and ends the run.

#include <memory>

namespace kelvo {

class CModelReader;
class Context;
class IDMinerApi;

class RunDriver {
 public:
  explicit RunDriver(IDMinerApi* host);
  ~RunDriver();
  RunDriver(const RunDriver&) = delete;
  RunDriver& operator=(const RunDriver&) = delete;

  // Runs the model given as a UTF-8 file path or as wide text (exactly one
  // of the two). A file that cannot be read records error 133; a text
  // without a data-science section (datasets, actions, estimator,
  // transformer, fittedModel, also with a capital initial) error 134. True
  // when every step succeeded; false, after the first error went to the
  // host, otherwise.
  bool run(const char* path, const wchar_t* text);

  // Evaluates the context's preprocessor formulas in order; with first set
  // the plain-symbol marks are turned on. The first failure is reported and
  // ends the evaluation.
  bool evaluateFormulas(bool first);

  // Destroys the reader and the context with everything it owns.
  void release();

  std::unique_ptr<Context> context;  // none until the first run
  IDMinerApi* host;                  // not owned

 private:
  // Reports the pending error to the host; always false.
  bool fail();
  // No error is pending on the calling thread.
  bool clean() const;

  std::unique_ptr<CModelReader> reader_;
};

}  // namespace kelvo
