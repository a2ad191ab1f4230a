#pragma once
// The Value: the tagged record that the interpreter computes, stores and
// passes. `kind` says which fields carry the datum: scalars live in `number`,
// text in `text`, arrays in `array` and every other non-scalar kind in an
// owned payload object.

#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ValueKind.h"
#include "kelvomod/runtime/ValuePayload.h"
#include "kelvomod/runtime/VariantCell.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelvo {

class Context;
class CVarVec;
class FeelRange;
struct CellLocation;
struct UncertainVar;
struct ValueArray;

class Value {
 public:
  // An empty Value bound to no context (set one with setContext).
  Value();
  // An empty Value bound to the context.
  explicit Value(Context* context);
  // Frees everything the Value owns. A Value must not outlive its context.
  ~Value();
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;

  // Frees everything the Value owns and sets every field to zero or null,
  // the context included; the owner binds it again with setContext.
  void clear();
  void setContext(Context* c) { context = c; }

  // Makes the Value of kind k with an empty payload. The old payload and text
  // are freed unless the kind stays the same; `declaredType` is cleared;
  // `array`, `linked`, `location` and `binding` are never touched. False when
  // the payload of a payload kind could not be created (the Value then has
  // the kind and a null payload, which must not be used).
  bool setKind(ValueKind k);
  // setKind, then sizes the payload (or the text buffer) for n elements.
  // False when setKind failed or when the calling thread has any error
  // recorded, also one recorded before this call.
  bool setKindSized(ValueKind k, std::int32_t n);

  void setByte(std::uint8_t b);
  void setShort(std::int16_t s);
  void setInteger(std::int32_t i);
  void setNumber(double x);
  void setBoolean(std::uint8_t b);
  void setString(const std::wstring& s);
  // Kind 24 holding the code; keeps array, location and linked Value.
  bool setError(ErrorValueCode e);
  // Releases everything first, then kind 24 holding the code.
  void makeError(ErrorValueCode e);

  // Makes the Value an array (kind 27) of rows x columns elements bound to
  // its context, reusing the existing storage when its capacities suffice.
  // Fewer than one row or column, or storage that cannot be had, records
  // error 2 at the context's current symbol and gives false.
  bool makeArray(std::int32_t rows, std::int32_t columns);

  // Deep copy of source by kind. The target keeps its own context, location,
  // linked Value and binding, and takes the source's declared type.
  Value& assign(const Value& source);
  // Payload copies: the target becomes the payload's kind, or empty when the
  // copy has no content.
  Value& assign(const CVarVec& source);
  Value& assign(const FeelRange& source);

  // The Value a model variable stands for in the calling thread's evaluation
  // mode: from an uncertain variable (binding role 2) and from a decision
  // variable (binding role 1).
  void assignUncertain(const Value& source);
  void seedVariable(const UncertainVar& entry);

  // Frees everything the Value owns and leaves it empty, bound to the same
  // context. Releasing a released Value changes nothing.
  void release();

  // The value as rows of inline-data cells: an array gives its rows and
  // columns, any other value one cell. Text cells point into v's texts, so
  // the table is valid only while v lives. Always true.
  static bool toCellTable(const Value& v, CellTable& table);

  ValueKind kind = kind::empty;
  double number = 0;
  std::wstring text;                       // the text of kind 25; empty otherwise
  std::unique_ptr<ValuePayload> payload;   // kinds 5 to 23, 29 and 40
  std::unique_ptr<ValueArray> array;       // kind 27; may outlive a change of kind
  std::unique_ptr<Value> linked;           // complete array result behind a first element
  std::unique_ptr<CellLocation> location;  // cell range the Value came from
  UncertainVar* binding = nullptr;         // model variable it stands for, not owned
  TypeDef* declaredType = nullptr;         // type that assignments must satisfy, not owned
  Context* context = nullptr;              // not owned

 private:
  void recordError(std::int32_t code) const;
  bool assignArray(const ValueArray& source);
  // Runs a write into the text; a text that cannot be allocated is left
  // empty and records error 2.
  template <class Write>
  void storeText(Write write);
};

}  // namespace kelvo
