#pragma once
// The common base of the payload objects that a Value owns for the payload
// kinds (5 to 23, 29 and 40). A Value creates a payload with createPayload,
// empties it with release before destroying it, sizes it with resize and
// copies it with copyInto.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

class ValuePayload {
 public:
  virtual ~ValuePayload() = default;

  // Empties the payload before the Value changes kind (or, for the kinds that
  // keep their object, when it is reused). Payloads with nothing to empty
  // keep the default.
  virtual void release() {}

  // Makes room for n elements (trials, variables or items) and binds the
  // payload to the context; a failure is recorded in the context as error 2
  // and gives false. Payloads without a size keep the default, which does
  // nothing and succeeds.
  virtual bool resize(std::int32_t /*n*/, Context* /*context*/) { return true; }

  // The number of elements the payload is sized for (0 for unsized kinds).
  virtual std::int32_t size() const { return 0; }

  // Copies this payload into target through the Value::assign overload of
  // the payload's class.
  virtual void copyInto(Value& target) const = 0;
};

}  // namespace kelvo
