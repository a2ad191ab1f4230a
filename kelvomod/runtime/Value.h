#pragma once
// The Value: the tagged record that the interpreter computes, stores and
// passes. `kind` says which fields carry the datum: scalars live in `number`,
// text in `text`, arrays in `array` and every other non-scalar kind in an
// owned payload object.

#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/OperatorCode.h"
#include "kelvomod/runtime/RelationCode.h"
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
struct ModelElement;
class TypeDef;
struct ValueArray;
class VectorValue;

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
  // makeArray for an array of plain numbers, to be filled through
  // ValueArray::setNumberAt or, when it is packed, packedRow: new storage
  // holds the numbers packed; existing storage whose capacities suffice is
  // reused in the form it has.
  bool makeNumberArray(std::int32_t rows, std::int32_t columns);
  // Makes the Value an array of one column that is a view of rows numbers
  // of a block others read too, from first on (ValueArray), in place of
  // any storage it had; location and linked Value stay.
  bool makeNumberView(std::shared_ptr<double[]> block, const double* first, std::int32_t rows);

  // Deep copy of source by kind. The target keeps its own context, location,
  // linked Value and binding, and takes the source's declared type.
  Value& assign(const Value& source);
  // assign of a source that is not read afterwards: a gradient or Hessian
  // (kinds 7 and 10), which a sum may have grown over many variables, is
  // moved rather than copied, the source left empty; any other Value is
  // copied.
  Value& take(Value& source);
  // Whether a copy (assign) takes its value from this Value's model binding
  // rather than from this Value: a decision variable's seed of the mode, an
  // uncertain variable's trials, a parameter's current value.
  bool copiesFromBinding() const;
  // Payload copies: the target becomes the payload's kind, or empty when the
  // copy has no content.
  Value& assign(const CVarVec& source);
  Value& assign(const FeelRange& source);
  Value& assign(const VectorValue& source);

  // The Value a model variable stands for in the calling thread's evaluation
  // mode: from an uncertain variable (binding role 2) and from a decision
  // variable (binding role 1).
  void assignUncertain(const Value& source);
  void seedVariable(const ModelElement& entry);

  // Frees everything the Value owns and leaves it empty, bound to the same
  // context. Releasing a released Value changes nothing.
  void release();

  // --- Kind and content predicates (none of them records an error) -------
  // Kinds 3 to 21.
  bool isNumericKind() const;
  // Kinds 19 and 20, the forms of the structure analysis.
  bool isAnalysisForm() const;
  // For an array: some element in use has kind k (the array itself is not
  // compared, so k = 27 asks for a nested array); otherwise kind == k.
  bool hasKind(ValueKind k) const;
  // For an array: the number of elements in use of kind k; otherwise 1 or 0.
  std::int32_t countOfKind(ValueKind k) const;
  // An error value with this code, or an array holding one.
  bool containsError(ErrorValueCode code) const;
  // A non-array Value bound to a model variable of this role.
  bool bindingRoleIs(std::int32_t role) const;
  // A non-array Value bound to a model variable of class code 1.
  bool isDecisionVariable() const;
  // Bound to a variable of this class code; for an unbound array, some
  // element is. False for a Value without a binding of its own.
  bool hasBinding(std::int32_t classCode) const;
  // Same kind and same datum: kinds 0 to 4 and 24 by number (NaN equals
  // nothing), texts ignoring the case of A to Z; every other kind false.
  bool equals(const Value& other) const;

  // --- Comparisons --------------------------------------------------------
  // This Value against other under a relation code; booleans order above
  // every number. An unknown code records error 33 ("_varcmp").
  bool compareNumbers(const Value& other, RelationCode relation) const;
  // This Value against the number x under a relation code, intervals as
  // whole intervals and affine forms by their enclosure.
  bool compareWithNumber(double x, RelationCode relation) const;
  // A trial vector (kind 5) with at least one sample s for which s
  // (relation) x holds. An unknown code records error 42.
  bool testSamples(double x, RelationCode relation) const;
  // Element-wise comparison of trial vectors (with each other or with a
  // scalar) under an operator code 28 to 33, into the calling thread's
  // scratch Value. False when nothing was written: for any other pair of
  // kinds (nothing recorded), or when the payloads could not be compared
  // (the error recorded).
  bool compareVectors(const Value& other, OperatorCode code) const;
  // The same for dimensioned arrays, with each other, with a scalar or with
  // a trial vector.
  bool compareDimArrays(const Value& other, OperatorCode code) const;

  // --- Conversions --------------------------------------------------------
  // Writes the Value as text (numbers as numberToValueText writes them);
  // false (and the empty text) for kinds without a text form.
  bool toText(std::wstring& out, bool keepCase) const;
  // The Value as the text that the text functions and the & operator read,
  // in the calling thread's scratch Value (always a text): see worksheetText.
  // A text is deep-copied with all its other fields.
  const Value& toTextValue() const;
  // The constant x in the form of this Value's kind, in the calling thread's
  // scratch Value. False for a boolean when refuseBoolean is set and for
  // kinds without a constant form.
  bool constantLike(double x, bool refuseBoolean) const;
  // Column c (or row r), 1-based, of an array into out: one element when the
  // array has one row (one column), else a column (row) array. A non-array
  // Value is copied whole. With normalise, every copied element of a numeric
  // kind takes the form of an arithmetic result (the sum with 0). A location
  // is copied, narrowed to the column (row). False for a column (row)
  // outside the array.
  bool takeColumn(std::int32_t column, Value& out, bool normalise) const;
  bool takeRow(std::int32_t row, Value& out, bool normalise) const;

  // --- Runtime operators --------------------------------------------------
  // The unary minus; the result is the calling thread's scratch Value.
  const Value& negate() const;

  // --- Analysis-mode helpers the operators hand over to -------------------
  // Each builds its result in the calling thread's scratch Value from this
  // Value (x) and y, and returns whether it produced one. The degree-map
  // helpers (kinds 19 and 20) and the dimension lists (kind 18) belong to
  // the analysis layer; the dependency sets (kind 21) to the derivative
  // payloads. name names the operation in diagnostics; count asks the
  // formula table to count the operation.
  bool analysisAssign(const Value& y) const;
  bool analysisMultiply(const Value& y) const;
  bool analysisCombine(const Value& y, const wchar_t* name) const;
  bool analysisUnaryNamed(const wchar_t* name) const;
  bool analysisBinary(const Value& y, bool count, const wchar_t* name) const;
  bool analysisComparison(const Value& y, bool count, const wchar_t* name) const;
  bool mergeDependencies(const Value& y) const;
  bool unionDependencies(const Value& y, bool count) const;
  bool passDependencies(bool count) const;
  // The value as rows of inline-data cells: an array gives its rows and
  // columns, any other value one cell. Text cells point into v's texts, so
  // the table is valid only while v lives. Always true.
  static bool toCellTable(const Value& v, CellTable& table);
  // The one-operand helpers of the worksheet functions: x marked non-smooth
  // at the first level (ABS, SIGN) or at the second (the rounding and integer
  // functions), x squared (linear dependence becomes quadratic), and a copy
  // of x's dimension list (kind 18).
  bool analysisUnaryNamed2(bool count, const wchar_t* name) const;
  bool analysisUnary(bool count, const wchar_t* name) const;
  bool analysisSquare() const;
  bool collectDependencies() const;

  // --- Powers -------------------------------------------------------------
  // This Value raised to the whole number n, or to the real p, in the
  // calling thread's scratch Value (the worksheet power routines).
  const Value& powInt(std::int32_t n) const;
  const Value& powReal(double p) const;

  // --- FEEL 'in' -----------------------------------------------------------
  // Whether this Value (a single-column array or a scalar) equals, element
  // by element, some row of the table; the boolean goes into out.
  bool matchesSomeRow(const Value& table, Value& out) const;
  // Whether this Value matches the test Value (equal, or inside a range):
  // out receives the boolean, or FEEL null when only one side is null; true
  // when out is the boolean true.
  bool matchesValue(const Value& test, Value& out) const;

  // --- Criteria of the conditional functions ------------------------------
  // Whether this Value (a candidate cell) satisfies the criterion: a number,
  // boolean, empty or error criterion asks for an equal number; a text
  // criterion is an optional operator ("=", "<>", "<", "<=", ">", ">=")
  // and an operand, which is compared as a number when it converts, else
  // as a wildcard pattern. NaN satisfies nothing.
  bool matchesCriterion(const Value& criterion) const;

  // --- Matrices of the uncertainty functions -------------------------------
  // A trial vector (1 x count) or an array as a 1-based matrix made by
  // allocDoubleMatrix, which the caller frees: empty cells give 0, numbers
  // their numbers. Any other kind, or a cell of a boolean, text, error or
  // other kind, gives false with a null matrix and 0 rows and columns;
  // allocation failure also records error 2.
  bool toMatrix(double**& matrix, std::int32_t& rows, std::int32_t& columns, Context* ctx) const;
  // A scalar (1 x 1) or an array as such a matrix that also keeps its shape,
  // the columns in element (0, 1) and the rows in element (1, 0): booleans
  // and numbers give their numbers, empty cells and texts minus infinity,
  // any other kind NaN. False (error 2 recorded) only when allocation fails.
  bool toMatrixWithShape(double**& matrix, std::int32_t& rows, std::int32_t& columns,
                         Context* ctx) const;

  ValueKind kind = kind::empty;
  double number = 0;
  std::wstring text;                       // the text of kind 25; empty otherwise
  std::unique_ptr<ValuePayload> payload;   // kinds 5 to 23, 29 and 40
  std::unique_ptr<ValueArray> array;       // kind 27; may outlive a change of kind
  std::unique_ptr<Value> linked;           // complete array result behind a first element
  std::unique_ptr<CellLocation> location;  // cell range the Value came from
  ModelElement* binding = nullptr;         // model variable it stands for, not owned
  TypeDef* declaredType = nullptr;         // type that assignments must satisfy, not owned
  Context* context = nullptr;              // not owned

 private:
  void recordError(std::int32_t code) const;
  bool assignArray(const ValueArray& source);
  // makeArray and makeNumberArray: new storage in the given form.
  bool makeArrayOfForm(std::int32_t rows, std::int32_t columns, bool packed);
  // The payload part of a change of kind to k (the Value still has its old
  // kind): the old payload freed, one for k made, and the counts of the
  // counting mode kept. Kept apart from setKind, whose common changes
  // between payload-free kinds need none of it. False when the payload of
  // k could not be made.
  bool replacePayload(ValueKind k);
  // Runs a write into the text; a text that cannot be allocated is left
  // empty and records error 2.
  template <class Write>
  void storeText(Write write);
};

}  // namespace kelvo
