#include "platform/brennix/solvers/CSolverException.h"

#include <utility>

namespace Corvane {

CSolverException::CSolverException(int errorCode, std::wstring description)
    : errorCode_(errorCode), description_(std::move(description)) {
  // The description is the engine's own text (ASCII), kept readable for what().
  narrow_.reserve(description_.size());
  for (wchar_t c : description_) narrow_.push_back(c < 128 ? static_cast<char>(c) : '?');
}

}  // namespace Corvane
