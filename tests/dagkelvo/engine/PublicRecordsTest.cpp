/*
 * Checks the records that callers receive about stages, data sources, parameters, metrics and
 * progress. They have to behave as independent values: a copy stays usable after its source is
 * destroyed or overwritten, and a moved value arrives complete. The collections check their index
 * and throw an exception of their own type, while a property lookup that finds nothing answers
 * with a neutral value.
 */
#include "dagkelvo/engine/DataSourceCollection.h"
#include "dagkelvo/engine/InputParameterCollection.h"
#include "dagkelvo/engine/ProgressInfo.h"
#include "dagkelvo/engine/StageInfo.h"
#include "dagkelvo/engine/StageMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

using namespace DAG::Kelvo;

namespace {

DataSource namedSource(const wchar_t* name) {
  DataSource source;
  source.iName = name;
  return source;
}

// One number, one string, two selected columns and the used flag. The keys are lower case, which
// lets the tests look them up in capitals.
IInputParameter sampleParameter() {
  IInputParameter p;
  p.numberProperties[L"lower"] = 2.5;
  p.stringProperties[L"name"] = L"rate";
  p.selectedColumns = {L"a", L"b"};
  p.used = true;
  return p;
}

TEST(PublicRecords, DefaultsAreThoseOfANeverRunStage) {
  const StageMetrics metrics;
  EXPECT_EQ(metrics.statusCode, -100);
  EXPECT_EQ(metrics.iStatusText, L"Not Attempted");
  EXPECT_FALSE(metrics.attempted || metrics.succeeded || metrics.skipped);
  EXPECT_EQ(metrics.solveTime, 0);
  // One sum covers a counter from each of the four nested metrics.
  EXPECT_EQ(metrics.optimization.numVariables + metrics.simulation.numUncertainFunctions +
                metrics.calculation.numObservations + metrics.datamining.numTrainingCols,
            0);
  const ProgressInfo progress;
  // NaN marks a gap that is not known, and since NaN equals nothing, not even itself, it needs
  // isnan. The objective starts at plain 0.
  EXPECT_TRUE(std::isnan(progress.integerGap));
  EXPECT_EQ(progress.objective, 0.0);
}

TEST(PublicRecords, CollectionsThrowTheirOwnExceptionOutsideTheRange) {
  DataSourceCollection sources;
  InputParameterCollection parameters;
  // In an empty collection index 0 is out of range too.
  for (int index : {-1, 0, 1}) {
    EXPECT_THROW(sources.getItem(index), NoSuchDatasource);
    EXPECT_THROW(parameters.getItem(index), NoSuchParameter);
  }
  sources.add(namedSource(L"d0"));
  parameters.add(InputParameter(sampleParameter()));
  // With one item only index 0 is valid. The huge indexes would expose an element access made
  // before the range check.
  for (int index : {-1, 1, 1 << 30, -(1 << 30)}) {
    EXPECT_THROW(sources.getItem(index), NoSuchDatasource) << index;
    EXPECT_THROW(parameters.getItem(index), NoSuchParameter) << index;
  }
  // The loop above already shows that index 1, the count, throws; this block pins the message.
  try {
    sources.getItem(sources.getCount());
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Datasource does not exist.");
  }
  try {
    parameters.getItem(parameters.getCount());
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Input parameter does not exist.");
  }
  EXPECT_EQ(sources.getItem(0).iName, L"d0");
  EXPECT_TRUE(parameters.getItem(0).isUsed());
}

TEST(PublicRecords, CopiesOutliveTheirSourceAndMovesFreeOnce) {
  auto info = std::make_unique<StageInfo>();
  info->iDataSources.add(namedSource(L"src"));
  info->iInputParameters.add(InputParameter(sampleParameter()));
  const StageInfo copy = *info;
  info.reset();
  EXPECT_EQ(copy.iDataSources.getItem(0).iName, L"src");
  // Property names are found regardless of case: the key was stored as "name".
  EXPECT_EQ(copy.iInputParameters.getItem(0).getStringProperty(L"NAME"), L"rate");

  DataSourceCollection moved = copy.iDataSources;
  DataSourceCollection target(std::move(moved));
  DataSourceCollection assigned;
  assigned.add(namedSource(L"old"));
  assigned = std::move(target);
  // A count of 1 shows that move assignment replaces the old item and does not append to it.
  EXPECT_EQ(assigned.getCount(), 1);
  EXPECT_EQ(assigned.getItem(0).iName, L"src");

  InputParameter parameter(sampleParameter());
  InputParameter taken(std::move(parameter));
  InputParameter other;
  other = std::move(taken);
  EXPECT_EQ(other.getDoubleProperty(L"lower"), 2.5);
}

TEST(PublicRecords, AnInputParameterCopyOwnsItsParameter) {
  InputParameter source(sampleParameter());
  const InputParameter copy = source;
  // Overwriting the source would also change the copy if both pointed to one parameter.
  source = InputParameter();
  EXPECT_EQ(copy.getDoubleProperty(L"LOWER"), 2.5);
  EXPECT_EQ(copy.getSelectedCols(), (Vexaro::StringVector{L"a", L"b"}));
  EXPECT_TRUE(copy.isUsed());
  EXPECT_TRUE(std::isnan(source.getDoubleProperty(L"lower")));
  // An absent number reads as NaN and an absent string as empty, so neither lookup throws.
  EXPECT_TRUE(std::isnan(copy.getDoubleProperty(L"upper")));
  EXPECT_EQ(copy.getStringProperty(L"missing"), L"");
  EXPECT_TRUE(source.getDoubleProperties().empty());
  // These getters list the property names as they were stored, not the values.
  EXPECT_EQ(copy.getDoubleProperties(), (Vexaro::StringVector{L"lower"}));
  EXPECT_EQ(copy.getStringProperties(), (Vexaro::StringVector{L"name"}));
}

}  // namespace
