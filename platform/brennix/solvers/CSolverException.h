#pragma once

#include <exception>
#include <string>

namespace Corvane {

// Every failure of the engine: a code and a description.
class CSolverException : public std::exception {
 public:
  CSolverException(int errorCode, std::wstring description);

  int get_ErrorCode() const { return errorCode_; }
  const std::wstring& get_Description() const { return description_; }
  const char* what() const noexcept override { return narrow_.c_str(); }

 private:
  int errorCode_;
  std::wstring description_;
  std::string narrow_;
};

// Codes of the engine's own failures.
enum SolverErrorCode {
  kSolverErrorBadArgument = 1,
  kSolverErrorNotSupported = 2,
  kSolverErrorUnknownParameter = 3,
};

}  // namespace Corvane
