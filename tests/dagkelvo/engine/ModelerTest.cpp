/*
 * Pins the behaviour of the public Modeler as a value: its defaults, its chained setters, its
 * keyed settings, and its copies and moves. Keyed lookups differ on a missing key, as some answer
 * with an empty string and others throw. The last tests turn to the IModeler engine, where the
 * reader holds a reference back to the engine it fills. A copy therefore needs its own reader
 * until loading is done, after which the reader can be shared.
 */
#include "dagkelvo/engine/Modeler.h"

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/model/CDAGQor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

using namespace DAG::Kelvo;

namespace {

TEST(WorkflowModeler, AFreshModelerHasTheDocumentedDefaults) {
  const Modeler modeler;
  // Comparing with plain integers pins the numeric values of the enumerators, so reordering an
  // enum fails here even if the names still agree.
  EXPECT_EQ(modeler.getModelSource(), 1);
  EXPECT_EQ(modeler.getResultDataStorage(), 3);
  EXPECT_EQ(modeler.getResponseFormat(), 1);
  EXPECT_EQ(modeler.getStatusCode(), 0);
  EXPECT_EQ(modeler.getStatusMessage(), L"Success");
  EXPECT_TRUE(modeler.getIncludeMIPEvaluator());
  EXPECT_FALSE(modeler.getCalculationOnly() || modeler.getKeepIntermediateResults() ||
               modeler.getSimplifyFinalResults() || modeler.getDiagnosticVerboseFormat() ||
               modeler.isExtension());
  EXPECT_EQ(modeler.getOptimizationDiagnosticType(), 6);
  EXPECT_EQ(modeler.getIntendedOptimizationModelType(), 1);
  EXPECT_EQ(modeler.getIntendedUseOfUncertainty(), 1);
  // Taking the addresses compiles only if these getters return references, so the list also holds
  // them to that.
  for (const Vexaro::WString* text :
       {&modeler.getModel(), &modeler.getModelType(), &modeler.getName(), &modeler.getDataPath(),
        &modeler.getUserID(), &modeler.getResourceID(), &modeler.getResultJSONFile(),
        &modeler.getResultDBFile(), &modeler.getExistingResultJSONFile(),
        &modeler.getExistingResultDBFile()}) {
    EXPECT_TRUE(text->empty());
  }
  EXPECT_TRUE(modeler.getStagesToSkip().empty());
  EXPECT_TRUE(modeler.getSolveTimestamp().empty());
  EXPECT_EQ(modeler.getSolveTime(), 0);
}

TEST(WorkflowModeler, SettersChainOnOneModelerAndStoreUnchecked) {
  Modeler modeler;
  Modeler& chained = modeler.setModel(L"m.klv")
                         .setModelSource(Vexaro::Kelvo::ModelSourceType(7))
                         .setName(L"flow")
                         .setResultDataStorage(Vexaro::Kelvo::DataStorageType(1))
                         .setResponseFormat(Vexaro::Kelvo::ResponseFormatType(2))
                         .setOptimizationDiagnosticType(Diagnostic::OptimizationDiagnosticType(-5))
                         .setStagesToSkip(Vexaro::StringVector{L"A"})
                         .isExtension(true)
                         .setFittedModel(L"fm", L"text")
                         .setFittedModel(L"fm", L"text2");
  // Equal addresses show that the chain returns the modeler itself. A setter returning a copy
  // would lose the later settings.
  EXPECT_EQ(&chained, &modeler);
  EXPECT_EQ(modeler.getModel(), L"m.klv");
  EXPECT_EQ(modeler.getModelSource(), 7);
  EXPECT_EQ(modeler.getResultDataStorage(), 1);
  EXPECT_EQ(modeler.getResponseFormat(), 2);
  EXPECT_EQ(modeler.getOptimizationDiagnosticType(), -5);
  EXPECT_EQ(modeler.getStagesToSkip(), (Vexaro::StringVector{L"A"}));
  EXPECT_TRUE(modeler.isExtension());
  // Setting the same key twice replaces the earlier text.
  EXPECT_EQ(modeler.getFittedModel(L"fm"), L"text2");
  modeler.setIncludeMIPEvaluator(false);
  EXPECT_FALSE(modeler.getIncludeMIPEvaluator());
}

// A single dot separates stage from parameter, and either side may be empty: "a.b" goes to stage
// a, name b, while "a." goes to stage a with an empty name. Without a dot the stage is empty, so
// "b" is stored under ("", "b").
TEST(WorkflowModeler, InputParameterNamesSplitAtOneDot) {
  Modeler modeler;
  modeler.setInputParam(L"a.b", L"1").setInputParam(L"b", L"2").setInputParam(L"a.", L"3");
  modeler.setInputParam(L"", L"4");
  // The last three rows are misses: stage and name compare with case, and an unknown pair yields
  // an empty string instead of throwing.
  const struct {
    const wchar_t* stage;
    const wchar_t* name;
    const wchar_t* value;
  } cases[] = {{L"a", L"b", L"1"}, {L"", L"b", L"2"}, {L"a", L"", L"3"}, {L"", L"", L"4"},
               {L"A", L"b", L""},  {L"a", L"B", L""}, {L"x", L"b", L""}};
  for (const auto& c : cases) {
    EXPECT_EQ(modeler.getInputParam(c.stage, c.name), c.value) << static_cast<const void*>(c.stage);
  }
  // Each of these has two dots; empty pieces between them do not make a name acceptable.
  for (const wchar_t* bad : {L"a.b.c", L"..", L"a..b"}) {
    try {
      modeler.setInputParam(bad, L"9");
      ADD_FAILURE() << "accepted";
    } catch (const IncorrectParameter& e) {
      EXPECT_STREQ(e.what(), "Incorrect input parameter.");
      EXPECT_EQ(e.code(), 400);
    }
  }
  // A refused name leaves the stored values alone. The getter does not split its stage argument
  // either, so ("a.b", "c") is simply not found.
  EXPECT_EQ(modeler.getInputParam(L"a", L"b"), L"1");
  EXPECT_EQ(modeler.getInputParam(L"a.b", L"c"), L"");
}

TEST(WorkflowModeler, PerKeyLookupsAnswerOrThrowWithTheKey) {
  Modeler modeler;
  try {
    // A missing header throws the standard std::out_of_range with a fixed text that does not name
    // the key, unlike the model lookups below.
    modeler.getCustomHeader(L"zz");
    ADD_FAILURE() << "found";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "invalid unordered_map<K, T> key");
  }
  modeler.setCustomHeader(L"h", L"1").setCustomHeader(L"h", L"2");
  EXPECT_EQ(modeler.getCustomHeader(L"h"), L"2");

  const struct {
    std::function<void()> lookup;
    std::string message;
  } missing[] = {
      {[&] { modeler.getFittedModel(L"f\u00e9"); }, "Fitted model 'f\xC3\xA9' not found."},
      {[&] { modeler.getReusableModel(L"s:m"); }, "Reusable model 's:m' not found."},
      {[&] { modeler.getSipModel(L"q"); }, "SIP model 'q' not found."},
  };
  for (const auto& c : missing) {
    try {
      c.lookup();
      ADD_FAILURE() << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // A missing fitted result file is not an error: the answer is empty.
  EXPECT_EQ(modeler.getFittedResultFile(L"none"), L"");
  modeler.setSipModel(L"q", L"sip").setReusableModel(L"s:m", L"r").setStageResourceID(L"A", L"id");
  modeler.setFittedResultFile(L"A", L"a.json");
  EXPECT_EQ(modeler.getSipModel(L"q"), L"sip");
  EXPECT_EQ(modeler.getReusableModel(L"s:m"), L"r");
  EXPECT_EQ(modeler.getStageResourceID(L"A"), L"id");
  EXPECT_EQ(modeler.getFittedResultFile(L"A"), L"a.json");
  EXPECT_THROW(modeler.getSipModel(L"Q"), UnableToLocateSipModel) << "keys compare exactly";
}

TEST(WorkflowModeler, CopiesAreIndependentAndMovesFreeOnce) {
  auto source = std::make_unique<Modeler>();
  source->setName(L"source").setCustomHeader(L"h", L"v");
  Modeler copy(*source);
  copy.setName(L"copy");
  EXPECT_EQ(source->getName(), L"source");
  // Destroying the source first proves that the copy does not refer to its data.
  source.reset();
  EXPECT_EQ(copy.getCustomHeader(L"h"), L"v");

  Modeler assigned;
  assigned = copy;
  // Going through a reference assigns the object to itself. An assignment that released its old
  // state before copying would lose the name.
  const Modeler& sameAsAssigned = assigned;
  assigned = sameAsAssigned;
  EXPECT_EQ(assigned.getName(), L"copy");

  Modeler moved(std::move(assigned));
  Modeler target;
  target = std::move(moved);
  Modeler& sameAsTarget = target;
  // Self-move must keep the value as well, after two earlier moves have passed it along.
  target = std::move(sameAsTarget);
  EXPECT_EQ(target.getName(), L"copy");
}

TEST(WorkflowEngineObject, ACopyLoadsThroughItsOwnReaderUntilTheSourceHasLoaded) {
  auto fresh = std::make_unique<IModeler>();
  EXPECT_EQ(&fresh->modelReader->api(), fresh.get());
  const IModeler unloadedCopy(*fresh);
  // With a shared reader the copy's load would add its stages to the source engine, because api()
  // is where the reader delivers them.
  EXPECT_NE(unloadedCopy.modelReader, fresh->modelReader);
  EXPECT_EQ(&unloadedCopy.modelReader->api(), &unloadedCopy);

  // Setting the flag by hand puts the engine in the loaded state without a parse; copying looks at
  // this flag to choose between a new reader and the shared one.
  fresh->parsed = true;
  auto loadedCopy = std::make_unique<IModeler>(*fresh);
  EXPECT_EQ(loadedCopy->modelReader, fresh->modelReader);
  fresh.reset();
  // Once the source is gone the copy is the sole owner, so the shared reader is kept alive by its
  // count.
  EXPECT_EQ(loadedCopy->modelReader.use_count(), 1);

  IModeler assignedTarget;
  // Assignment follows the same rule as copying: an unloaded source leaves the target with a
  // reader bound to the target, a loaded one shares its reader.
  assignedTarget = unloadedCopy;
  EXPECT_EQ(&assignedTarget.modelReader->api(), &assignedTarget);
  assignedTarget = *loadedCopy;
  EXPECT_EQ(assignedTarget.modelReader, loadedCopy->modelReader);
  EXPECT_FALSE(assignedTarget.resultDatabase.isOpen());
}

TEST(WorkflowEngineObject, SolveTimeIsZeroUntilBothInstantsAreTaken) {
  IModeler engine;
  engine.startTime = 5'000'000;
  EXPECT_EQ(engine.getSolveTime(), 0);
  // 2,005,999,999 - 5,000,000 = 2,000,999,999, which becomes 2000: the instants are a million
  // times finer than the result, and the fraction is cut off, not rounded.
  engine.endTime = 2'005'999'999;
  EXPECT_EQ(engine.getSolveTime(), 2000);
  // Either instant missing gives 0, so the sentinel does not enter the subtraction.
  engine.startTime = kInstantNotTaken;
  EXPECT_EQ(engine.getSolveTime(), 0);
}

}  // namespace
