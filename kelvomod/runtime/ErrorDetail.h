#pragma once
// The detail of a run's first error that supplied one, and the path of a
// circular reference. Shared by all threads of a run.

#include "kelvomod/runtime/CellLocation.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class Context;

struct ErrorDetail {
  // The detail text holds at most this many characters; longer texts are cut.
  static constexpr std::size_t kDetailLimit = 8195;

  // Keeps a copy of the text (cut to kDetailLimit) when no detail is held yet.
  void keepFirstDetail(const wchar_t* text);

  // Extends the circular-reference chain with the cell at location, named
  // by cellText ("'sheet'!A1", which only a workbook can give; empty: the
  // chain gains no text); start begins a chain there, and reaching the start
  // cell again completes it. Nothing changes once the chain is complete or
  // when location is null.
  void addCircularCell(Context* context, const CellLocation* location, bool start,
                       std::wstring_view cellText = {});

  bool complete = false;            // the chain came back to its start cell
  CellLocation start;               // the cell at which the chain started
  std::wstring detail;              // empty when none
  std::vector<std::wstring> chain;  // "'" sheet "'!" cell, in visiting order
};

}  // namespace kelvo
