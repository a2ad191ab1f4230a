#pragma once
// The base of the model writers: the writer's type and output kind, and the
// names of its eight temporary files in its folder. Construction creates no
// file; reset deletes the temporary files that this writer created (never a
// file it found there) and clears its texts.

#include "kelvomod/runtime/ContextAttachments.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace kelvo {
class Context;
}

class CWriter : public kelvo::AttachedWriter {
 public:
  static constexpr std::size_t kTemporaryFileCount = 8;

  // The file names are folder + "/" + "~tmpDim.txt" ... "~tmpSet.txt".
  CWriter(kelvo::Context* context, const std::string& folder, std::int32_t typeCode,
          std::uint32_t outputKind);

  virtual void reset();

  const std::string& temporaryFileName(std::size_t i) const { return fileNames_[i]; }
  std::int32_t typeCode() const { return typeCode_; }
  std::uint32_t outputKind() const { return outputKind_; }

 protected:
  // Called by a writer when it has created temporary file i.
  void noteFileCreated(std::size_t i) { created_.set(i); }

  kelvo::Context* context_;  // not owned

 private:
  std::int32_t typeCode_;
  std::uint32_t outputKind_;
  std::array<std::string, kTemporaryFileCount> fileNames_;
  std::bitset<kTemporaryFileCount> created_;
};

// The folder of the temporary files of a writer that is given none: a
// directory of this process below the system's temporary directory, made by
// the writer that first needs it.
std::string privateWriterFolder();
