#pragma once
// An engine object whose model comes from a scripted reader, and a fixed
// clock for the texts that carry the time.

#include "dagkelvo/engine/IModeler.h"
#include "platform/os/Clock.h"
#include "support/ReplayReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace DAG::Kelvo::test {

// An engine given model text, read by its own ReplayReader.
struct ScriptedEngine {
  ScriptedEngine() {
    engine.useReaderStandIn(reader);
    engine.modelSource = Vexaro::Kelvo::ModelText;
    engine.model = L"{}";
  }
  IModeler engine;
  kelvo::test::ReplayReader reader{engine};
};

// A stage with its parents; the rest of the script is empty.
inline kelvo::test::ReplayReader::StageScript stageWithParents(std::wstring name,
                                                               IDAGApi::TextList parents = {},
                                                               IDAGApi::TextList bound = {}) {
  kelvo::test::ReplayReader::StageScript script;
  script.name = std::move(name);
  script.parents = std::move(parents);
  script.resultsForBindings = std::move(bound);
  return script;
}

// 2024-05-01 09:30:05.000123 UTC while installed.
class FixedWorkflowClock {
 public:
  static constexpr std::int64_t kMicroseconds = 1714555805000123;
  FixedWorkflowClock() {
    platform::os::ClockSource fixed = platform::os::systemClockSource();
    fixed.calendarMicroseconds = [] { return kMicroseconds; };
    fixed.calendarSeconds = [] { return kMicroseconds / 1000000; };
    platform::os::setClockSource(fixed);
  }
  ~FixedWorkflowClock() { platform::os::setClockSource(platform::os::systemClockSource()); }
  FixedWorkflowClock(const FixedWorkflowClock&) = delete;
  FixedWorkflowClock& operator=(const FixedWorkflowClock&) = delete;
};

// The text of the exception that call throws as E; a failure when it throws
// nothing or something else.
template <class E>
std::string thrownText(const std::function<void()>& call) {
  try {
    call();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "unexpected exception: " << e.what();
    return {};
  }
  ADD_FAILURE() << "nothing thrown";
  return {};
}

}  // namespace DAG::Kelvo::test
