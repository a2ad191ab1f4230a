#pragma once
// Creation of the payload object of a payload kind, in its initial state.
// Each kind's payload class is made by the maker that the layer defining the
// class registers when the library loads (the runtime's own kinds here, the
// derivative and interval kinds in derivatives/, the symbolic text in
// formula/), so that the value layer knows none of those classes.

#include "kelvomod/runtime/ValueKind.h"
#include "kelvomod/runtime/ValuePayload.h"

#include <initializer_list>
#include <memory>

namespace kelvo {

// Makes a new payload of one kind, bound to the context where the kind asks
// for it.
using PayloadMaker = std::unique_ptr<ValuePayload> (*)(Context* context);

// A maker for a payload class made by its default constructor, or (Bound)
// from the context.
template <class Payload>
std::unique_ptr<ValuePayload> makePayload(Context* /*context*/) {
  return std::make_unique<Payload>();
}
template <class Payload>
std::unique_ptr<ValuePayload> makeBoundPayload(Context* context) {
  return std::make_unique<Payload>(context);
}

struct PayloadMakerEntry {
  ValueKind kind;
  PayloadMaker make;
};

// Registers the makers of their payload kinds; true, so that a layer can
// register from the initialiser of a constant at load.
bool registerPayloadMakers(std::initializer_list<PayloadMakerEntry> entries);

// The new payload of kind k bound to the context where the kind asks for it;
// null for a kind that is not a payload kind, and null (with error 75
// recorded in the context) for a payload kind whose maker is missing.
std::unique_ptr<ValuePayload> createPayload(ValueKind k, Context* context);

}  // namespace kelvo
