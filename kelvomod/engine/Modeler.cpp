/*
 * Forwards the public modeling API to the implementation object: setters write into the engine's
 * settings, the run methods call IModeler::run, and the status getters read what that run left in
 * the engine. Results are therefore valid for the latest run only. Every accessor dereferences
 * impl, so none may be called on a moved-from Modeler.
 */
#include "kelvomod/engine/Modeler.h"

#include "kelvomod/engine/ResultFile.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Vexaro::Kelvo {
namespace {

// Returns a reference into the table, so a later set of the same name changes the text that the
// caller sees.
const WString& namedSetting(const std::unordered_map<WString, WString>& table,
                            const WString& name) {
  const auto found = table.find(name);
  if (found == table.end()) throw std::out_of_range("invalid unordered_map<K, T> key");
  return found->second;
}

}  // namespace

Modeler::Modeler() : impl(std::make_unique<IModeler>()) {}
// A moved-from source has no implementation object, and its copy is then empty as well.
Modeler::Modeler(const Modeler& other)
    : impl(other.impl ? std::make_unique<IModeler>(*other.impl) : nullptr) {}
Modeler::Modeler(Modeler&& other) noexcept = default;
Modeler& Modeler::operator=(const Modeler& other) {
  // The copy is complete before the old object is released, so an exception while copying leaves
  // this Modeler as it was. References obtained earlier from its getters end with the old object.
  if (this != &other) impl = other.impl ? std::make_unique<IModeler>(*other.impl) : nullptr;
  return *this;
}
Modeler& Modeler::operator=(Modeler&& other) noexcept {
  if (this != &other) impl = std::move(other.impl);
  return *this;
}
Modeler::~Modeler() = default;

const WString& Modeler::getName() const { return impl->engine.settings.name; }
Modeler& Modeler::setName(const WString& name) {
  impl->engine.settings.name = name;
  return *this;
}

// Generates a chained setter and its getter for one text setting, so each pair reads and writes
// the same field.
#define KELVO_MODELER_SETTING(Setter, Getter, Type, field) \
  Modeler& Modeler::Setter(Type value) {                   \
    impl->engine.settings.field = value;                   \
    return *this;                                          \
  }                                                        \
  const WString& Modeler::Getter() const { return impl->engine.settings.field; }

KELVO_MODELER_SETTING(setUserID, getUserID, const WString&, userId)
KELVO_MODELER_SETTING(setResourceID, getResourceID, const WString&, resourceId)
KELVO_MODELER_SETTING(setDataPath, getDataPath, const WString&, dataPath)
KELVO_MODELER_SETTING(setResultFile, getResultFile, const WString&, resultFile)

#undef KELVO_MODELER_SETTING

Modeler& Modeler::setSimplifyResults(bool simplify) {
  impl->engine.settings.simplifyResults = simplify;
  return *this;
}
bool Modeler::getSimplifyResults() const { return impl->engine.settings.simplifyResults; }

Modeler& Modeler::setModelSource(ModelSourceType source) {
  impl->modelSource = source;
  return *this;
}
const ModelSourceType& Modeler::getModelSource() const { return impl->modelSource; }

Modeler& Modeler::setInputParam(const WString& name, const WString& value) {
  impl->engine.settings.inputParams[name] = value;
  return *this;
}
const WString& Modeler::getInputParam(const WString& name) const {
  return namedSetting(impl->engine.settings.inputParams, name);
}
Modeler& Modeler::setCustomHeader(const WString& name, const WString& value) {
  impl->engine.settings.customHeaders[name] = value;
  return *this;
}
const WString& Modeler::getCustomHeader(const WString& name) const {
  return namedSetting(impl->engine.settings.customHeaders, name);
}

// Keeps only the address; a second call replaces the earlier tracker.
Modeler& Modeler::setProgressTracking(ProgressTracker& tracker) {
  impl->engine.tracker = &tracker;
  return *this;
}

StatusCodeType Modeler::getStatusCode() const { return impl->engine.statusCode; }
const WString& Modeler::getStatusMessage() const { return impl->engine.statusMessage; }
const Metrics& Modeler::getMetrics() const { return impl->engine.metrics; }
const StringVector& Modeler::getEvaluations() const { return impl->evaluations; }
const WString& Modeler::getFittedResultFile() const { return impl->engine.fittedResultFile; }

// The run finishes before writing starts, because its text is an argument of the call. Although
// the method is const, the run changes the engine: constness does not pass through the impl
// pointer. Two runs on one Modeler at the same time would share that state.
void Modeler::solve(const WString& model) const {
  writeResultFile(impl->engine, impl->run(model, RunMode::Solve));
}

// Returns the document to the caller and leaves the result file setting unused here.
WString Modeler::solveToString(const WString& model) const {
  return impl->run(model, RunMode::Solve);
}

WString Modeler::diagnose(const WString& model) const {
  return impl->run(model, RunMode::Diagnose);
}

}  // namespace Vexaro::Kelvo
