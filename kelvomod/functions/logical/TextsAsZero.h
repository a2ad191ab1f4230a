#pragma once
// Whether a text argument of a logical function counts as 0 (false)
// instead of being refused or ignored: the model-text reader's flag when
// the context has a reader, else the flag of the calling cell's sheet in
// the workbook model; off with neither.

namespace kelvo {

class FunctionCall;

bool textsAsZero(const FunctionCall& call);

}  // namespace kelvo
