/*
 * The callbacks are plain functions without access to a fixture object, so they append to one
 * static record that the fixture exposes read-only. SetUp empties it before registering them.
 */
#pragma once
// A test fixture that registers callbacks recording every report the
// binding makes, fresh for each test.

#include "bindings/csharp/Callbacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct BindingReports {
  std::vector<std::string> argumentNull;
  int argumentNullWithParamName = 0;
  std::vector<std::string> exceptions;
};

inline BindingReports& bindingReports() {
  static BindingReports reports;
  return reports;
}

inline void recordArgumentNull(const char* message, const char* paramName) {
  bindingReports().argumentNull.emplace_back(message);
  if (paramName != nullptr) ++bindingReports().argumentNullWithParamName;
}

inline void recordException(const char* message) {
  bindingReports().exceptions.emplace_back(message);
}

class RecordingCallbacks : public ::testing::Test {
 protected:
  void SetUp() override {
    bindingReports() = {};
    SWIGRegisterExceptionArgumentCallbacks_VexaroCSWrapper(nullptr, recordArgumentNull, nullptr);
    VexaroExceptionRegisterCallback(recordException);
  }
  // No null-argument report may carry a parameter name. Since forgetReports resets this count as
  // well, the check covers the reports made after its last call.
  void TearDown() override { EXPECT_EQ(bindingReports().argumentNullWithParamName, 0); }

  static const BindingReports& reports() { return bindingReports(); }
  static void forgetReports() { bindingReports() = {}; }
};
