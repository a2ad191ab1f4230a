#pragma once
// The data library reports every failure by throwing Exception or one of its
// subclasses. Messages are UTF-8 and name the file, table or column at fault,
// never a connection string or a password.

#include <stdexcept>
#include <string>

namespace Vexaro {

// The codes the library's own exceptions carry.
enum ErrorCode : int {
  InvalidData = 1,         // malformed or inconsistent data or arguments
  FileAccess = 2,          // a file that cannot be read or written
  Unsupported = 3,         // a service this library does not offer
  DatabaseFailure = 4,     // the database refused an operation
  IndexOutOfRange = 5,     // a row, column or element index past the end
  ConversionFailed = 6,    // a value that does not convert
  ColumnCountMismatch = 7  // a list of names or types of the wrong length
};

class Exception : public std::runtime_error {
 public:
  Exception(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
  int code() const noexcept { return code_; }

 private:
  int code_;
};

class ConversionFailure : public Exception {
 public:
  ConversionFailure() : Exception("Conversion failure.", ConversionFailed) {}
  explicit ConversionFailure(const std::string& message) : Exception(message, ConversionFailed) {}
};

class NumColumnsMismatch : public Exception {
 public:
  NumColumnsMismatch() : Exception("Number of columns mismatch.", ColumnCountMismatch) {}
  explicit NumColumnsMismatch(const std::string& message)
      : Exception(message, ColumnCountMismatch) {}
};

}  // namespace Vexaro
