/*
 * Follows a Value through setting, copying, moving and releasing, and checks at each step what is
 * freed and what stays. A Value has a kind with a number, text or payload as its datum, and beside
 * it an array, a location, a linked Value and a binding that can outlive a change of kind. Arrays
 * hold element Values, packed numbers or a view of a shared block, and reading or writing an
 * element can change one form into another. Errors and evaluation modes live in the Context that
 * the Values point to, so tests that set a mode or count errors for each case make a local one.
 */
#include "kelvomod/runtime/Value.h"

#include "kelvomod/derivatives/DependencySetValue.h"
#include "kelvomod/model/dimensions/TableIndex.h"

#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FeelRange.h"
#include "kelvomod/runtime/PayloadFactory.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>

using namespace kelvo;

namespace {

// A declared type is only pointed at; any distinct address serves.
TypeDef* fakeType(int& storage) { return reinterpret_cast<TypeDef*>(&storage); }

class ValueTest : public ::testing::Test {
 protected:
  // Fills a rows x columns array with the numbers 10 * r + c.
  void fillArray(Value& v, int rows, int columns) {
    // A failed ASSERT_TRUE returns from this helper only; the calling test would go on with an
    // unfilled array.
    ASSERT_TRUE(v.makeArray(rows, columns));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) v.array->at(r, c).setNumber(10 * r + c);
  }

  // As a member it outlives the Values that the test bodies make, which keep a pointer to it.
  Context ctx;
};

}  // namespace

TEST_F(ValueTest, ValueErrorIsStoredAsTheSigned32BitCode) {
  Value source(&ctx), target(&ctx);
  EXPECT_TRUE(source.setError(errorvalue::value));
  target.assign(source);
  EXPECT_EQ(target.kind, kind::error);
  // 0xE004000F is 3758358543 unsigned; less 2^32 = 4294967296 this is -536608753. Storing the
  // unsigned figure would break comparisons with codes written the signed way.
  EXPECT_EQ(target.number, -536608753.0);
  EXPECT_EQ(errorValueFromNumber(target.number), 0xE004000Fu);
}

TEST_F(ValueTest, ScalarSettersAndTheirCopies) {
  // The three integer setters share one kind, so the width a number came from is not kept.
  const struct {
    const char* name;
    std::function<void(Value&)> set;
    ValueKind kind;
    double number;
  } cases[] = {
      {"byte", [](Value& v) { v.setByte(200); }, kind::integer, 200},
      {"short", [](Value& v) { v.setShort(-300); }, kind::integer, -300},
      {"integer", [](Value& v) { v.setInteger(-70000); }, kind::integer, -70000},
      {"number", [](Value& v) { v.setNumber(2.5); }, kind::number, 2.5},
      {"boolean", [](Value& v) { v.setBoolean(1); }, kind::boolean, 1},
      {"missing", [](Value& v) { v.setKind(kind::missing); }, kind::missing, 0},
      {"error", [](Value& v) { v.setError(errorvalue::na); }, kind::error, -536608726},
      {"FEEL date",
       [](Value& v) {
         // The number goes in first because setNumber also sets the kind, which the next line then
         // replaces.
         v.setNumber(45000);
         v.kind = kind::feelDate;
       },
       kind::feelDate, 45000},
      {"FEEL duration",
       [](Value& v) {
         v.setNumber(-3);
         v.kind = kind::feelDaysTime;
       },
       kind::feelDaysTime, -3},
      {"FEEL null", [](Value& v) { v.setKind(kind::feelNull); }, kind::feelNull, 0},
  };
  for (const auto& c : cases) {
    Value source(&ctx), target(&ctx);
    // Old text in the target shows whether assigning a scalar frees it.
    target.setString(L"old text");
    c.set(source);
    EXPECT_EQ(source.kind, c.kind) << c.name;
    EXPECT_EQ(source.number, c.number) << c.name;
    target.assign(source);
    EXPECT_EQ(target.kind, c.kind) << c.name;
    EXPECT_EQ(target.number, c.number) << c.name;
    EXPECT_TRUE(target.text.empty()) << c.name;
  }
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(ValueTest, TextIsCopiedDeeply) {
  Value source(&ctx), target(&ctx);
  source.setString(L"h\u00e9llo");
  target.assign(source);
  // Changing the source after the copy reveals a text that is still shared.
  source.setString(L"changed");
  EXPECT_EQ(target.kind, kind::text);
  EXPECT_EQ(target.text, L"h\u00e9llo");

  // The argument refers to the text being replaced, so a setter that cleared it before reading
  // would end up with nothing.
  target.setString(target.text);  // its own text
  EXPECT_EQ(target.text, L"h\u00e9llo");

  target.setString(L"");
  // An empty text is still of kind text and must not be confused with the empty kind.
  EXPECT_EQ(target.kind, kind::text);
  EXPECT_EQ(target.text, L"");
  EXPECT_EQ(target.text.c_str()[0], L'\0');
}

TEST_F(ValueTest, SetKindToTheSameKindKeepsTheDatumButClearsTheDeclaredType) {
  int type = 0;
  Value v(&ctx);
  v.setString(L"kept");
  v.declaredType = fakeType(type);
  // Asking for the kind it already has is not a plain no-op: the datum stays, but the declared
  // type is reset, so a caller that needs the type has to set it after setKind.
  EXPECT_TRUE(v.setKind(kind::text));
  EXPECT_EQ(v.text, L"kept");
  EXPECT_EQ(v.declaredType, nullptr);

  v.setNumber(4);
  v.declaredType = fakeType(type);
  EXPECT_TRUE(v.setKind(kind::number));
  EXPECT_EQ(v.number, 4);
  EXPECT_EQ(v.declaredType, nullptr);
}

TEST_F(ValueTest, ChangingKindFreesTheDatumAndKeepsWhatBelongsToTheValue) {
  UncertainVar var;
  Value v(&ctx);
  fillArray(v, 2, 2);
  // The address is kept to tell storage that survived from storage that was made again.
  ValueArray* storage = v.array.get();
  v.location = std::make_unique<CellLocation>();
  v.linked = std::make_unique<Value>(&ctx);
  v.binding = &var;
  v.setString(L"text");
  v.setNumber(1);
  EXPECT_EQ(v.kind, kind::number);
  EXPECT_TRUE(v.text.empty());
  // The array stays although the kind is now number, ready for a later makeArray. A non-null array
  // therefore does not mean that the Value is an array; only the kind tells.
  EXPECT_EQ(v.array.get(), storage);
  EXPECT_NE(v.location, nullptr);
  EXPECT_NE(v.linked, nullptr);
  EXPECT_EQ(v.binding, &var);
  EXPECT_EQ(v.context, &ctx);
}

TEST_F(ValueTest, MakeArrayRefusesEmptyShapesWithError2) {
  Symbol where(L"A1");
  where.line = 3;
  ctx.modelTextMode = true;
  // With a current symbol set in this mode, the error takes its line, 3, from the symbol.
  ctx.setCurrentSymbol(&where);
  // Zero and negative sizes are refused, and so is 32767 + 1 = 32768 columns, one more than a
  // signed 16-bit column number can hold.
  const struct {
    std::int32_t rows, columns;
  } shapes[] = {{0, 3}, {3, 0}, {-1, 2}, {1, std::numeric_limits<std::int16_t>::max() + 1}};
  for (const auto& s : shapes) {
    Value v(&ctx);
    v.setNumber(8);
    EXPECT_FALSE(v.makeArray(s.rows, s.columns)) << s.rows << "x" << s.columns;
    // The shape is checked before anything is touched, so the number 8 survives a refusal.
    EXPECT_EQ(v.kind, kind::number);
    EXPECT_EQ(v.number, 8);
    EXPECT_EQ(v.array, nullptr);
  }
  // All four Values share one context, so one error for each shape adds up to 4.
  EXPECT_EQ(ctx.errorCount, 4);
  EXPECT_EQ(ctx.errorCode, kErrorNotEnoughMemory);
  EXPECT_EQ(ctx.errorLine, 3);  // located at the current symbol
}

TEST_F(ValueTest, MakeArrayKeepsStorageThatIsLargeEnough) {
  Value v(&ctx);
  fillArray(v, 4, 4);
  ValueArray* storage = v.array.get();
  // 3 x 2 fits inside 4 x 4 in both directions, so only the shape changes and the capacities stay
  // 4 and 4.
  ASSERT_TRUE(v.makeArray(3, 2));
  EXPECT_EQ(v.kind, kind::array);
  EXPECT_EQ(v.array.get(), storage);
  EXPECT_EQ(v.array->rows, 3);
  EXPECT_EQ(v.array->columns, 2);
  EXPECT_EQ(v.array->rowCapacity, 4);
  EXPECT_EQ(v.array->columnCapacity, 4);
  EXPECT_EQ(v.array->at(3, 3).number, 33);  // outside the shape, still there
}

TEST_F(ValueTest, MakeArrayReleasesTheValueWhenStorageIsTooSmall) {
  Value v(&ctx);
  fillArray(v, 4, 4);
  v.location = std::make_unique<CellLocation>();
  v.linked = std::make_unique<Value>(&ctx);
  // The old storage has 16 elements but only 4 rows; each direction must fit by itself, so 5 x 1
  // needs new storage.
  ASSERT_TRUE(v.makeArray(5, 1));
  EXPECT_EQ(v.array->rows, 5);
  EXPECT_EQ(v.array->rowCapacity, 5);
  EXPECT_EQ(v.array->columnCapacity, 1);
  EXPECT_EQ(v.array->at(0, 0).kind, kind::empty);
  EXPECT_EQ(v.array->at(4, 0).context, &ctx);
  // Growing loses the location and the linked Value, whereas a reshape within the capacity leaves
  // the storage alone. Callers that need them afterwards must set them again.
  EXPECT_EQ(v.location, nullptr);
  EXPECT_EQ(v.linked, nullptr);
}

TEST_F(ValueTest, ArraysAreCopiedDeeplyIntoReusedStorage) {
  Value source(&ctx), target(&ctx);
  fillArray(source, 2, 3);
  source.array->at(1, 2).setString(L"cell");
  TableIndex table;
  // The table index is held by pointer, and a copy of the array points to the same one.
  source.array->tableCube = &table;

  fillArray(target, 3, 3);  // large enough: reused
  ValueArray* storage = target.array.get();
  // Turning the target into a number first shows that assign finds storage left over from an
  // earlier array.
  target.setNumber(1);      // the array stays with the Value
  target.assign(source);
  EXPECT_EQ(target.kind, kind::array);
  EXPECT_EQ(target.array.get(), storage);
  EXPECT_EQ(target.array->rows, 2);
  EXPECT_EQ(target.array->columns, 3);
  EXPECT_EQ(target.array->tableCube, source.array->tableCube);
  EXPECT_EQ(target.array->at(1, 0).number, 10);
  EXPECT_EQ(target.array->at(1, 2).text, L"cell");

  // Element texts must be copies too, or this change would reach the target.
  source.array->at(1, 2).setString(L"changed");
  EXPECT_EQ(target.array->at(1, 2).text, L"cell");
}

// A packed number array reads as the same elements, copies packed (sharing
// the table index), shrinks and grows back keeping its numbers, fills the
// reused storage of a larger target, and unpacks before an element is
// written.
TEST_F(ValueTest, PackedNumberArraysBehaveAsArraysOfNumbers) {
  Value packed(&ctx);
  ASSERT_TRUE(packed.makeNumberArray(2, 3));
  ASSERT_TRUE(packed.array->isPacked());
  // Each number is 10 * r + c + 0.5, so a value read back names its own place: 12.5 belongs to row
  // 1, column 2.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) packed.array->setNumberAt(r, c, 10 * r + c + 0.5);
  TableIndex table;
  packed.array->tableCube = &table;

  Value copy(&ctx);
  copy.assign(packed);
  // A target without storage takes the packed form of its source, unlike the larger target below,
  // which keeps its element Values.
  ASSERT_TRUE(copy.array->isPacked());
  EXPECT_EQ(copy.array->tableCube, &table);
  EXPECT_EQ(copy.array->packedRow(1)[2], 12.5);

  Value larger(&ctx);
  fillArray(larger, 3, 3);
  ValueArray* storage = larger.array.get();
  larger.assign(packed);  // reused, element by element
  // Reusing the storage decides the form: the target already holds element Values, so the packed
  // numbers are written into them one by one.
  EXPECT_EQ(larger.array.get(), storage);
  EXPECT_FALSE(larger.array->isPacked());
  EXPECT_EQ(larger.array->at(1, 2).kind, kind::number);
  EXPECT_EQ(larger.array->at(1, 2).number, 12.5);
  EXPECT_EQ(larger.array->at(2, 2).number, 22);  // outside the shape, kept
  EXPECT_EQ(larger.array->tableCube, &table);

  // Shrinking to 1 x 1 only hides the other numbers. Growing back within the capacity shows them
  // again, so 11.5 is still at row 1, column 1.
  ASSERT_TRUE(copy.makeArray(1, 1));  // shrinks in place
  ASSERT_TRUE(copy.makeArray(2, 3));
  EXPECT_TRUE(copy.array->isPacked());
  EXPECT_EQ(copy.array->packedRow(1)[1], 11.5);

  // Access through a const reference unpacks as well; const does not promise that the storage
  // keeps its form.
  const Value& read = copy;
  EXPECT_EQ(read.array->at(0, 1).kind, kind::number);  // reading unpacks
  EXPECT_FALSE(copy.array->isPacked());
  EXPECT_EQ(copy.array->at(1, 0).number, 10.5);
  EXPECT_EQ(copy.array->at(1, 0).context, &ctx);
  copy.array->at(1, 0).setString(L"cell");
  EXPECT_EQ(packed.array->packedRow(1)[0], 10.5);  // the source is its own
  ASSERT_TRUE(packed.array->isPacked());
  // This comes last because reading an element would itself unpack the source.
  EXPECT_EQ(packed.array->at(0, 0).number, 0.5);
}

// Views of one column block read its numbers where they lie; a number set
// through one or an element read as a Value gives that view numbers of its
// own, and a view made an array anew gets new storage, leaving the block
// and the other views as they were; a copy of a view reads the same block until
// either is changed.
TEST_F(ValueTest, NumberViewsShareTheirBlockUntilChanged) {
  // The views below overlap at block[2], which holds 3, so a write that reached the block would
  // show in more than one of them.
  std::shared_ptr<double[]> block(new double[5]{1, 2, 3, 4, 5});
  Value head(&ctx);
  Value tail(&ctx);
  Value third(&ctx);
  head.location = std::make_unique<CellLocation>();
  // The arguments are the owner of the block, the first number and the count of rows. Head reads 1
  // to 3, tail 3 to 5 and third 2 to 3.
  ASSERT_TRUE(head.makeNumberView(block, block.get(), 3));
  ASSERT_TRUE(tail.makeNumberView(block, block.get() + 2, 3));
  ASSERT_TRUE(third.makeNumberView(block, block.get() + 1, 2));
  EXPECT_EQ(head.kind, kind::array);
  EXPECT_NE(head.location, nullptr);  // kept
  ASSERT_TRUE(head.array->isPacked());
  EXPECT_EQ(head.array->rows, 3);
  EXPECT_EQ(head.array->columns, 1);
  // Comparing addresses, not numbers, is what proves that nothing was copied.
  EXPECT_EQ(tail.array->packedRow(0), block.get() + 2);  // read in place
  EXPECT_EQ(tail.array->packedRow(2)[0], 5);

  Value copy(&ctx);
  copy.assign(tail);
  ASSERT_TRUE(copy.array->isView());
  EXPECT_EQ(copy.array->packedRow(0), block.get() + 2);  // shared, not copied
  // The first write through a view gives it its own copy of all its numbers: row 0 becomes -1, row
  // 1 is still 4, and block[2] is still 3.
  copy.array->setNumberAt(0, 0, -1);
  EXPECT_FALSE(copy.array->isView());
  EXPECT_EQ(copy.array->packedRow(0)[0], -1);
  EXPECT_EQ(copy.array->packedRow(1)[0], 4);
  EXPECT_EQ(block[2], 3);

  // Row 2 of head and row 0 of tail are the same number in the block; after the write only head
  // sees 30.
  head.array->setNumberAt(2, 0, 30);
  EXPECT_EQ(head.array->packedRow(2)[0], 30);
  EXPECT_EQ(block[2], 3);
  EXPECT_EQ(tail.array->packedRow(0)[0], 3);
  EXPECT_EQ(head.array->packedRow(0)[0], 1);

  // The shape is unchanged, yet the storage must be new: numbers written directly afterwards would
  // otherwise land in the shared block.
  ASSERT_TRUE(tail.makeNumberArray(3, 1));  // new storage, not the block
  EXPECT_FALSE(tail.array->isView());
  // As a view, row 1 of tail was block[3], so that number must still be 4 after this write.
  tail.array->packedRow(1)[0] = 40;
  EXPECT_EQ(block[3], 4);

  const Value& readThird = third;
  // Row 1 of third is block[2], which is still 3 after the writes through copy and head.
  EXPECT_EQ(readThird.array->at(1, 0).number, 3);  // unpacked from the block
  EXPECT_FALSE(third.array->isPacked());
  third.array->at(1, 0).setString(L"cell");
  EXPECT_EQ(block[2], 3);
  Value whole(&ctx);
  ASSERT_TRUE(whole.makeNumberView(block, block.get(), 5));
  // Only the test's own reference goes; the view holds a shared one, so the numbers stay alive as
  // long as it does.
  block.reset();  // the view that still reads it keeps it
  EXPECT_EQ(whole.array->packedRow(4)[0], 5);
  // A null start is refused even though the block itself exists.
  EXPECT_FALSE(Value(&ctx).makeNumberView(std::shared_ptr<double[]>(new double[1]{7}), nullptr, 1));
}

// The cap of 1 GiB an array counts at 8 bytes an element when packed and at
// a whole Value an element otherwise, without overflow for any shape.
TEST(ValueArrayMemoryCap, EachFormIsCountedAtItsOwnElementSize) {
  constexpr std::int64_t kCapBytes = std::int64_t{1} << 30;
  // The division rounds down, so this many Values fit and one more does not.
  constexpr std::int64_t kMostValues = kCapBytes / static_cast<std::int64_t>(sizeof(Value));
  using Form = ValueArray::Form;
  // 2^17 rows of 2^10 numbers are 2^27 elements, and at 8 bytes each exactly 2^30 bytes, which is
  // allowed; one more row is not. The 11 million elements of the data frame fail as Values because
  // a Value takes more than about 97 bytes, so a much smaller Value would change that case. The
  // last shape has a product far beyond 32 bits.
  const struct {
    std::int64_t rows, columns;
    Form form;
    bool fits;
  } cases[] = {
      {std::int64_t{1} << 17, std::int64_t{1} << 10, Form::packedNumbers, true},  // exactly 1 GiB
      {(std::int64_t{1} << 17) + 1, std::int64_t{1} << 10, Form::packedNumbers, false},
      {kMostValues, 1, Form::values, true},
      {kMostValues + 1, 1, Form::values, false},
      // A bound data frame of 1.1 million rows of 10 numbers: 88 MB packed.
      {1'100'000, 10, Form::packedNumbers, true},
      {1'100'000, 10, Form::values, false},
      {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int16_t>::max(),
       Form::packedNumbers, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(arrayFitsMemoryCap(c.rows, c.columns, c.form), c.fits)
        << c.rows << "x" << c.columns << (c.form == Form::packedNumbers ? " packed" : " values");
  EXPECT_EQ(arrayFitsMemoryCap(kMostValues + 1, 1), false);  // the value form unless told
}

// A packed array whose element Values would pass the cap is made, keeps its
// numbers, and refuses to be unpacked before any Value is made: the reader
// gets std::bad_alloc and the array stays packed and whole. The same shape
// in element Values is refused up front with error 2.
TEST_F(ValueTest, APackedArrayBeyondTheValueCapIsHeldButNotUnpacked) {
  // One row more than the cap allows for Values, while the same rows at 8 bytes each stay well
  // below it.
  const auto rows = static_cast<std::int32_t>((std::int64_t{1} << 30) / sizeof(Value) + 1);
  Value packed(&ctx);
  ASSERT_TRUE(packed.makeNumberArray(rows, 1));
  ASSERT_TRUE(packed.array->isPacked());
  // Marking the first and the last row shows later that the refused unpacking left both ends
  // intact.
  packed.array->setNumberAt(0, 0, 2.5);
  packed.array->setNumberAt(rows - 1, 0, -4);
  EXPECT_EQ(ctx.errorCount, 0);

  // Access to an element returns a reference and has no other way to report failure, so it throws;
  // makeArray below returns false and records the error instead. Both the plain and the const
  // access are tried.
  EXPECT_THROW((void)packed.array->at(rows - 1, 0), std::bad_alloc);
  const Value& read = packed;
  EXPECT_THROW((void)read.array->at(0, 0), std::bad_alloc);
  // Asserted because the packed rows are read next, which needs the array still to be packed.
  ASSERT_TRUE(packed.array->isPacked());
  EXPECT_EQ(packed.array->rows, rows);
  EXPECT_EQ(packed.array->packedRow(0)[0], 2.5);
  EXPECT_EQ(packed.array->packedRow(rows - 1)[0], -4);

  Value values(&ctx);
  EXPECT_FALSE(values.makeArray(rows, 1));
  // The refusal comes before any storage is made.
  EXPECT_EQ(values.array, nullptr);
  EXPECT_EQ(ctx.errorCode, kErrorNotEnoughMemory);
}

TEST_F(ValueTest, AssignKeepsTheTargetsOwnFieldsAndTakesTheDeclaredType) {
  // Two variables give two distinct addresses, so the test can tell whose declared type the target
  // has.
  int sourceType = 0, targetType = 0;
  UncertainVar var;
  Value source(&ctx), target(&ctx);
  source.setNumber(3);
  source.declaredType = fakeType(sourceType);
  target.location = std::make_unique<CellLocation>();
  target.location->sheet = 2;
  target.linked = std::make_unique<Value>(&ctx);
  // The addresses show that assign leaves the same objects in place and does not make equal new
  // ones.
  CellLocation* location = target.location.get();
  Value* linked = target.linked.get();

  target.assign(source);
  EXPECT_EQ(target.declaredType, fakeType(sourceType));
  EXPECT_EQ(target.location.get(), location);
  EXPECT_EQ(target.linked.get(), linked);
  EXPECT_EQ(target.binding, nullptr);

  // The source has no binding, so a copy that carried bindings along would reset this one to null.
  target.binding = &var;
  target.declaredType = fakeType(targetType);
  source.declaredType = nullptr;
  target.assign(source);
  EXPECT_EQ(target.declaredType, nullptr);  // null is copied too
  EXPECT_EQ(target.binding, &var);
}

// take moves a gradient's or a Hessian's payload (the source is left
// empty, the target keeps its own location) and copies any other kind.
TEST_F(ValueTest, TakeMovesADerivativePayloadAndCopiesEveryOtherKind) {
  for (const ValueKind k : {kind::gradient, kind::hessian}) {
    SCOPED_TRACE(k);
    Value source(&ctx), target(&ctx);
    ASSERT_TRUE(source.setKind(k));
    // The address of the payload is what tells a move from a copy further down.
    const ValuePayload* payload = source.payload.get();
    // The target starts with a datum of another kind, which has to give way to the payload.
    target.setString(L"before");
    target.location = std::make_unique<CellLocation>();
    const CellLocation* location = target.location.get();
    target.take(source);
    EXPECT_EQ(target.kind, k);
    EXPECT_EQ(target.payload.get(), payload);
    EXPECT_EQ(target.location.get(), location);
    // The source gives up its derivative, so take suits only a source whose value is no longer
    // needed.
    EXPECT_EQ(source.kind, kind::empty);
    EXPECT_EQ(source.payload, nullptr);
  }
  Value text(&ctx), copy(&ctx);
  text.setString(L"kept");
  copy.take(text);
  EXPECT_EQ(copy.text, L"kept");
  EXPECT_EQ(text.text, L"kept");
  // An interval has a payload as well but is copied: both sides end up with one, at different
  // addresses.
  ASSERT_TRUE(text.setKind(kind::interval));
  copy.take(text);
  EXPECT_EQ(copy.kind, kind::interval);
  EXPECT_NE(text.payload, nullptr);
  EXPECT_NE(copy.payload.get(), text.payload.get());
}

TEST_F(ValueTest, ParameterBindingGivesItsCurrentValueExceptForArrays) {
  UncertainVar parameter;
  parameter.role = 4;
  parameter.currentValue = 7.25;
  Value source(&ctx), target(&ctx);
  // The text must not come through, because a source bound to this role is read from its variable.
  source.setString(L"ignored");
  source.binding = &parameter;
  target.assign(source);
  EXPECT_EQ(target.kind, kind::number);
  EXPECT_EQ(target.number, 7.25);

  fillArray(source, 1, 2);
  target.assign(source);
  EXPECT_EQ(target.kind, kind::array);
  // An array gives its own elements, here 10 * 0 + 1 = 1, and not the 7.25 of the parameter.
  EXPECT_EQ(target.array->at(0, 1).number, 1);
}

TEST_F(ValueTest, BoundVariablesGiveTheirPlainValueOutsideTheAnalysisModes) {
  // role 2 takes the source's number, role 1 the variable's current value
  const struct {
    std::int32_t role;
    double expected;
  } cases[] = {{1, 2.5}, {2, 1}};
  for (const auto& c : cases) {
    // A context for each case keeps its error count from mixing with that of the other role.
    Context local;
    UncertainVar var;
    var.role = c.role;
    var.currentValue = 2.5;
    Value source(&local), target(&local);
    // The source holds 1 and the variable 2.5, so the result tells which of the two was read.
    source.setNumber(1);
    source.binding = &var;
    target.assign(source);
    EXPECT_EQ(target.kind, kind::number) << c.role;
    EXPECT_EQ(target.number, c.expected) << c.role;
    EXPECT_EQ(local.errorCount, 0) << c.role;
  }
}

TEST_F(ValueTest, DecisionVariableInTheDependencySetModeIsItsOwnSet) {
  Context local;
  // The mode is read from the context at the time of the assignment, so it has to be set first.
  local.evalMode = kind::dependencySet;
  UncertainVar var;
  var.role = 1;
  var.elementIndex = 1;  // a position among the derivatives
  Value source(&local), target(&local);
  source.setNumber(1);
  source.binding = &var;
  target.assign(source);
  ASSERT_EQ(target.kind, kind::dependencySet);
  const auto& set = static_cast<const DependencySetValue&>(*target.payload);
  // The variable depends on its own position and nothing else has been computed yet, hence no
  // operations.
  EXPECT_TRUE(set.dependsOn(1));
  EXPECT_EQ(set.operationCount, 0);
  EXPECT_EQ(local.errorCount, 0);
}

TEST_F(ValueTest, MakeErrorFreesEverythingWhileSetErrorKeepsTheArray) {
  UncertainVar var;
  Value kept(&ctx), freed(&ctx);
  // Both Values get the same contents, so the differences afterwards come from the two error
  // functions alone.
  for (Value* v : {&kept, &freed}) {
    fillArray(*v, 2, 2);
    v->location = std::make_unique<CellLocation>();
    v->linked = std::make_unique<Value>(&ctx);
    v->binding = &var;
  }
  // setError behaves like the other setters: it replaces the datum and leaves the storage and the
  // location. makeError gives the same kind and code but also drops the array, the location, the
  // linked Value and the binding, so it must not be used where those are still needed.
  kept.setError(errorvalue::div0);
  freed.makeError(errorvalue::div0);
  for (Value* v : {&kept, &freed}) {
    EXPECT_EQ(v->kind, kind::error);
    EXPECT_EQ(errorValueFromNumber(v->number), errorvalue::div0);
  }
  EXPECT_NE(kept.array, nullptr);
  EXPECT_NE(kept.location, nullptr);
  EXPECT_NE(kept.linked, nullptr);
  EXPECT_EQ(freed.array, nullptr);
  EXPECT_EQ(freed.location, nullptr);
  EXPECT_EQ(freed.linked, nullptr);
  EXPECT_EQ(freed.binding, nullptr);
}

TEST_F(ValueTest, ReleaseEmptiesTheValueAndCanBeRepeated) {
  int type = 0;
  Value v(&ctx);
  fillArray(v, 2, 2);
  v.array->at(0, 0).setString(L"inner");
  v.linked = std::make_unique<Value>(&ctx);
  v.linked->setString(L"linked");
  v.location = std::make_unique<CellLocation>();
  // The mask points back to the location that owns it, so the two have to be freed together.
  v.location->mask = std::make_unique<CellMask>(v.location.get());
  v.declaredType = fakeType(type);
  // The second pass releases a Value that is already empty, where each pointer is null.
  for (int pass = 0; pass < 2; ++pass) {
    v.release();
    EXPECT_EQ(v.kind, kind::empty);
    EXPECT_EQ(v.number, 0);
    EXPECT_EQ(v.array, nullptr);
    EXPECT_EQ(v.location, nullptr);
    EXPECT_EQ(v.linked, nullptr);
    EXPECT_EQ(v.declaredType, nullptr);
    EXPECT_EQ(v.context, &ctx);
  }
  // Unlike release, clear also drops the context, so the Value has nowhere to report errors until
  // it gets one again.
  v.clear();
  EXPECT_EQ(v.context, nullptr);
}

TEST_F(ValueTest, DimensionedAndDependencyKindsMakeTheirPayloads) {
  for (ValueKind k : {kind::dimArray, kind::dependencySet}) {
    Context local;
    Value v(&local);
    // Starting as a text shows that the payload replaces the former datum.
    v.setString(L"before");
    EXPECT_TRUE(v.setKind(k)) << k;
    EXPECT_EQ(v.kind, k);
    EXPECT_NE(v.payload, nullptr);
    EXPECT_TRUE(v.text.empty());
    EXPECT_EQ(local.errorCount, 0);
  }
}

// Each layer registers the makers of its payload kinds when the library
// loads: none is missing.
TEST_F(ValueTest, EveryPayloadKindHasItsMaker) {
  for (ValueKind k = 0; k <= kind::feelRange; ++k) {
    // The loop runs over all numbers up to the last kind, and those without a payload have no
    // maker to look for.
    if (!isPayloadKind(k)) continue;
    EXPECT_NE(createPayload(k, &ctx), nullptr) << k;
  }
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(ValueTest, NumbersThatAreNotKindsAreRefusedWithError33) {
  int type = 0;
  // The list has gaps between the kinds, a number above them and one below.
  for (ValueKind k : {26, 28, 30, 33, 41, -1}) {
    Context local;
    Value source(&local), target(&local);
    // The field is written directly to give the source a number that is not a kind.
    source.kind = k;
    source.declaredType = fakeType(type);
    target.setNumber(5);
    target.assign(source);
    EXPECT_EQ(local.errorCode, kErrorInvalidOperation) << k;
    EXPECT_EQ(target.kind, kind::number) << k;
    EXPECT_EQ(target.number, 5) << k;
    // The declared type is copied even though the assignment is refused, so after this error the
    // target has its old datum with the type of the source.
    EXPECT_EQ(target.declaredType, fakeType(type)) << k;
  }
}

TEST_F(ValueTest, SetKindSizedFailsAfterAnEarlierErrorOfTheThread) {
  Value v(&ctx);
  EXPECT_TRUE(v.setKindSized(kind::valueVector, 3));
  ctx.setError(30);
  Value w(&ctx);
  // The result reports the state of the context, not only this call: the earlier error makes it
  // false although the vector is made with 4 items. A false return therefore does not mean that
  // the Value is unchanged.
  EXPECT_FALSE(w.setKindSized(kind::valueVector, 4));
  EXPECT_EQ(w.payload->size(), 4);  // sized all the same
  EXPECT_FALSE(w.setKindSized(kind::text, 10));
  EXPECT_EQ(w.kind, kind::text);
  // For a text the size is a reservation: room for at least 10 characters.
  EXPECT_GE(w.text.capacity(), 10u);
}

TEST_F(ValueTest, CountingModeTracksLiveAndPeakAnalysisPayloads) {
  // Switched on before the first payload exists, so that each one made is also counted.
  ctx.countingMode = true;
  Value a(&ctx), b(&ctx);
  a.setKind(kind::dependencySet);
  b.setKind(kind::degreeMap);
  EXPECT_EQ(ctx.liveAnalysisPayloads, 2);
  // Counting this again would leave the number of live payloads too high, since only one is freed
  // later.
  a.setKind(kind::dependencySet);  // same kind: no change
  a.release();
  EXPECT_EQ(ctx.liveAnalysisPayloads, 1);
  // The peak stays at 2 when the live count falls.
  EXPECT_EQ(ctx.peakAnalysisPayloads, 2);
  // Changing the kind frees the payload just as release does, so it must lower the count too.
  b.setNumber(1);
  EXPECT_EQ(ctx.liveAnalysisPayloads, 0);
}

TEST_F(ValueTest, VectorsOfValuesAreCopiedDeeply) {
  Value source(&ctx), target(&ctx);
  ASSERT_TRUE(source.setKindSized(kind::valueVector, 2));
  auto& items = static_cast<CVarVec&>(*source.payload);
  // Items are numbered from 1, so a vector of 2 uses items[1] and items[2].
  items.items[1].setNumber(1.5);
  items.items[2].setString(L"two");
  target.assign(source);
  ASSERT_EQ(target.kind, kind::valueVector);
  auto& copy = static_cast<CVarVec&>(*target.payload);
  EXPECT_EQ(copy.count, 2);
  EXPECT_EQ(copy.items[1].number, 1.5);
  EXPECT_EQ(copy.items[2].text, L"two");
  // The texts inside the items must be copied as well, not only the vector that holds them.
  items.items[2].setString(L"changed");
  EXPECT_EQ(copy.items[2].text, L"two");

  CVarVec empty;
  // A bare vector can be assigned without a Value around it; one with no items leaves the target
  // empty, not a vector of size 0.
  target.assign(empty);
  EXPECT_EQ(target.kind, kind::empty);  // no content: empty target
}

TEST_F(ValueTest, FeelRangesAreCopiedWithTheirTexts) {
  Value source(&ctx), target(&ctx);
  ASSERT_TRUE(source.setKind(kind::feelRange));
  auto& range = static_cast<FeelRange&>(*source.payload);
  // A new range is unbounded on both sides with both ends included, and its endpoint kind is FEEL
  // null until an end is given.
  EXPECT_EQ(range.startIncluded, 1);
  EXPECT_EQ(range.endIncluded, 1);
  EXPECT_EQ(range.start, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(range.end, std::numeric_limits<double>::infinity());
  EXPECT_EQ(range.endpointKind, kind::feelNull);
  range.startIncluded = 0;
  // NaN is set as the start of a range whose end is a text, so the copy has to preserve it as it
  // is.
  range.start = std::numeric_limits<double>::quiet_NaN();
  range.startText = L"a";
  range.end = 9;
  range.endpointKind = kind::text;
  target.assign(source);
  ASSERT_EQ(target.kind, kind::feelRange);
  const auto& copy = static_cast<const FeelRange&>(*target.payload);
  EXPECT_EQ(copy.startIncluded, 0);
  // NaN is unequal to itself, so it is tested with isnan and not by comparison.
  EXPECT_TRUE(std::isnan(copy.start));
  EXPECT_EQ(copy.startText, L"a");
  EXPECT_EQ(copy.end, 9);
  EXPECT_EQ(copy.endpointKind, kind::text);
}
