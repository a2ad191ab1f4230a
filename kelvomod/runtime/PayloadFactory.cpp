#include "kelvomod/runtime/PayloadFactory.h"

#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/DimensionListValue.h"
#include "kelvomod/runtime/FeelRange.h"

#include <array>

namespace kelvo {

namespace {

// The maker of each kind by its number (null: none registered). Constant
// initialised, so that it is empty before any layer registers at load.
constinit std::array<PayloadMaker, kind::feelRange + 1> payloadMakers{};

[[maybe_unused]] const bool kRuntimePayloadsRegistered = registerPayloadMakers({
    {kind::dimensionList, makePayload<DimensionListValue>},
    {kind::degreeMap, makeBoundPayload<DegreeMapValue>},
    {kind::valueVector, makePayload<CVarVec>},
    {kind::feelRange, makePayload<FeelRange>},
});

}  // namespace

bool registerPayloadMakers(std::initializer_list<PayloadMakerEntry> entries) {
  for (const PayloadMakerEntry& entry : entries)
    payloadMakers[static_cast<std::size_t>(entry.kind)] = entry.make;
  return true;
}

std::unique_ptr<ValuePayload> createPayload(ValueKind k, Context* context) {
  if (!isPayloadKind(k)) return nullptr;
  if (const PayloadMaker make = payloadMakers[static_cast<std::size_t>(k)]) return make(context);
  // Every payload kind has its maker once the library is loaded: a kind
  // without one is a defect of the build, which the run reports.
  if (context) context->setError(kErrorInternal, L"a payload kind without its class");
  return nullptr;
}

}  // namespace kelvo
