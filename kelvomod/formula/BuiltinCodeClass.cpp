/*
 * Sorts function codes into classes by fixed lists and ranges, without consulting the name table.
 * The tests keep no state, so they can be asked in any order. A code may belong to several
 * classes: 857 needs a call marker, is a parameter function and links a call dependency.
 */
#include "kelvomod/formula/BuiltinCodeClass.h"

#include <initializer_list>

namespace kelvo {
namespace {

struct CodeRange {
  int first, last;
};

// Both ends belong to a range, so {1500, 1599} accepts 1500 and 1599 but not 1600.
bool inRanges(BuiltinCode code, std::initializer_list<CodeRange> ranges) {
  for (CodeRange r : ranges)
    if (code >= r.first && code <= r.last) return true;
  return false;
}

bool isOneOf(BuiltinCode code, std::initializer_list<int> codes) {
  for (int c : codes)
    if (code == c) return true;
  return false;
}

}  // namespace

bool BuiltinCodeClass::needsCallMarker(BuiltinCode code) {
  // Parameter functions join through their own test, so a code added there gets a marker as well.
  return isOneOf(code, {53, 55, 56, 57}) || isParameterFunction(code);
}

bool BuiltinCodeClass::isBoxedDefinition(BuiltinCode code) {
  return isOneOf(code, {852, 856, 858});
}

bool BuiltinCodeClass::isCorrelationFunction(BuiltinCode code) {
  return isOneOf(code, {1352, 1353, 1355, 9381, 9382, 9383});
}

bool BuiltinCodeClass::isFeelFunction(BuiltinCode code) { return inRanges(code, {{1500, 1599}}); }

bool BuiltinCodeClass::isRandomSource(BuiltinCode code) {
  return isOneOf(code, {38, 39, 1395, 1396, 1397, 1398});
}

bool BuiltinCodeClass::isDistributionFunction(BuiltinCode code) {
  return inRanges(code, {{1101, 1113},
                         {1201, 1250},
                         {1301, 1338},
                         {1380, 1394},
                         {9321, 9346},
                         {9390, 9392},
                         {9401, 9417}});
}

bool BuiltinCodeClass::isParameterFunction(BuiltinCode code) {
  return isOneOf(code, {857, 1363, 1408, 1410});
}

bool BuiltinCodeClass::linksCallDependency(BuiltinCode code) {
  // The two ranges take in every distribution and trial-statistic code. A code added to those
  // classes outside 1101 to 1400 and 9301 to 9499 links no dependency until it is listed here too.
  return isOneOf(code, {33, 38, 39, 156, 157, 160, 311, 315, 857, 1408, 1410, 1412}) ||
         inRanges(code, {{1101, 1400}, {9301, 9499}});
}

bool BuiltinCodeClass::isTrialStatistic(BuiltinCode code) {
  return inRanges(code, {{1339, 1350}, {1369, 1379}, {9301, 9311}, {9351, 9370}});
}

bool BuiltinCodeClass::isIndexFunction(BuiltinCode code) { return code == 808; }

bool BuiltinCodeClass::isSourceFunction(BuiltinCode code) { return isOneOf(code, {854, 855}); }

bool BuiltinCodeClass::isTimeSeriesFunction(BuiltinCode code) {
  return inRanges(code, {{9470, 9483}});
}

bool BuiltinCodeClass::takesLambdaArgument(BuiltinCode code) {
  return inRanges(code, {{712, 717}}) || code == 843;
}

bool BuiltinCodeClass::isVolatileReference(BuiltinCode code) { return isOneOf(code, {809, 812}); }

bool BuiltinCodeClass::isStructureDependent(BuiltinCode code, bool userBoundToCallable) {
  // User-defined codes are settled before the list, which holds positive codes only; code 0
  // reaches the list and gives false.
  if (code < 0) return !userBoundToCallable;
  return isOneOf(code, {153, 157, 809, 812, 819, 1005, 1008, 1014, 1017, 1020});
}

}  // namespace kelvo
