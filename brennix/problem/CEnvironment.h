#pragma once
// The engine's environment for the duration of a stage or of an interface
// generation: whether failures name the engine part that raised them.

namespace Corvane {

class CEnvironment {
 public:
  bool get_AddExceptionSource() const { return addExceptionSource_; }
  void set_AddExceptionSource(bool value) { addExceptionSource_ = value; }

 private:
  bool addExceptionSource_ = true;
};

}  // namespace Corvane
