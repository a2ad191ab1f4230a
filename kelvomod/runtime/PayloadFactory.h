#pragma once
// Creation of the payload object of a payload kind, in its initial state.
// This is the one place that maps a kind to its payload class.

#include "kelvomod/runtime/ValueKind.h"
#include "kelvomod/runtime/ValuePayload.h"

#include <memory>

namespace kelvo {

// The new payload of kind k bound to the context where the kind asks for it;
// null for a kind that is not a payload kind, and null (with error 64
// recorded in the context) for a payload kind whose class is not available.
std::unique_ptr<ValuePayload> createPayload(ValueKind k, Context* context);

}  // namespace kelvo
