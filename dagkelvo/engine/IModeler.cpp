/*
 * Manages which model reader the engine object holds, and reads and writes its keyed settings. A
 * reader calls back into the engine it was made for, so copying and assignment either share a
 * loaded reader or bind a new one to this object. Assignment and destruction let go of a reader
 * through dropModelReader. The settings sit in maps inherited from the base classes, and an absent
 * key gives either an exception or an empty text.
 */
#include "dagkelvo/engine/IModeler.h"

#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/model/CDAGQor.h"
#include "platform/pellum/Utf8.h"

#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace DAG::Kelvo {

namespace {

// A reference to the value under key, or the exception made from the key.
template <class Missing>
const Vexaro::WString& settingOrThrow(const EngineState::TextMap& map, const Vexaro::WString& key) {
  const auto found = map.find(key);
  if (found == map.end()) throw Missing(Vexaro::toUtf8(key).c_str());
  return found->second;
}

Vexaro::WString settingOrEmpty(const EngineState::TextMap& map, const Vexaro::WString& key) {
  const auto found = map.find(key);
  return found == map.end() ? Vexaro::WString() : found->second;
}

}  // namespace

IModeler::IModeler() : modelReader(std::make_shared<CDAGQor>(*this)) {}

IModeler::IModeler(const IModeler& other)
    : DAGModelCallback(other), EngineState(other), modelReader(readerForCopyOf(other)) {}

IModeler& IModeler::operator=(const IModeler& other) {
  if (this == &other) return *this;
  // Obtained before any state changes, so that if creating it throws, this object keeps its old
  // model and reader.
  std::shared_ptr<CDAGQor> reader = readerForCopyOf(other);
  DAGModelCallback::operator=(other);
  EngineState::operator=(other);
  // The run state now is other's; this object's own database is closed.
  resultDatabase.close();
  // When both engines already share one reader, the local pointer counts as an owner too, so it is
  // not released here.
  dropModelReader();
  modelReader = std::move(reader);
  return *this;
}

IModeler::~IModeler() { dropModelReader(); }

std::shared_ptr<CDAGQor> IModeler::readerForCopyOf(const IModeler& other) {
  // A loaded model lives in the reader: share it. A reader that has not read
  // yet must call back into the object that will load, which is this one.
  if (other.parsed && other.modelReader) return other.modelReader;
  return std::make_shared<CDAGQor>(*this);
}

void IModeler::dropModelReader() {
  // A count of one means that no copy of this engine still uses the loaded model.
  if (modelReader && modelReader.use_count() == 1) modelReader->release();
  modelReader.reset();
}

void IModeler::setInputParam(const Vexaro::WString& name, const Vexaro::WString& value) {
  const std::wstring_view text(name);
  const std::size_t firstDot = text.find(L'.');
  // An unscoped name is filed under the empty stage: "rate" goes to [""]["rate"], just as ".rate"
  // would.
  if (firstDot == std::wstring_view::npos) {
    inputParams[Vexaro::WString()][name] = value;
    return;
  }
  // "plan.rate" splits into stage "plan" and name "rate"; "plan.rate.x" throws here, before the
  // map is touched.
  if (text.find(L'.', firstDot + 1) != std::wstring_view::npos) throw IncorrectParameter();
  inputParams[Vexaro::WString(text.substr(0, firstDot))]
             [Vexaro::WString(text.substr(firstDot + 1))] = value;
}

const Vexaro::WString& IModeler::getCustomHeader(const Vexaro::WString& name) const {
  const auto found = customHeaders.find(name);
  if (found == customHeaders.end()) throw std::out_of_range("invalid unordered_map<K, T> key");
  return found->second;
}

std::int64_t IModeler::getSolveTime() const {
  if (startTime == kInstantNotTaken || endTime == kInstantNotTaken) return 0;
  // Integer division drops the remainder: a difference of 2,999,999 gives 2.
  return (endTime - startTime) / 1000000;
}

const Vexaro::WString& IModeler::getFittedModel(const Vexaro::WString& name) const {
  return settingOrThrow<UnableToLocateFittedModel>(fittedModels, name);
}

// An unset stage and one stored with an empty path look the same to the caller.
Vexaro::WString IModeler::getFittedResultFile(const Vexaro::WString& stage) const {
  return settingOrEmpty(fittedResultFiles, stage);
}

const Vexaro::WString& IModeler::getReusableModel(const Vexaro::WString& reference) const {
  return settingOrThrow<UnableToLocateReusableModel>(reusableModels, reference);
}

const Vexaro::WString& IModeler::getSipModel(const Vexaro::WString& name) const {
  return settingOrThrow<UnableToLocateSipModel>(sipModels, name);
}

// There is no fallback from a named stage to the unscoped values; those are read by passing an
// empty stage.
Vexaro::WString IModeler::getInputParam(const Vexaro::WString& stage,
                                        const Vexaro::WString& name) const {
  const auto scope = inputParams.find(stage);
  if (scope == inputParams.end()) return {};
  const auto found = scope->second.find(name);
  return found == scope->second.end() ? Vexaro::WString() : found->second;
}

}  // namespace DAG::Kelvo
