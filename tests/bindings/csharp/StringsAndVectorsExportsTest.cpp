/*
 * Exercises the exported functions for strings and lists: how text and arguments cross, who owns a
 * result, and which callback hears of a failure. Pointers that come out are of three kinds: new
 * objects for the caller to delete, pointers into an object that stays the owner, and the very
 * object passed in. The fixture records null arguments and failed operations separately, in
 * argumentNull and exceptions. These records grow until forgetReports() is called, so the table
 * tests that count reports per case clear them before each call.
 */
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/StringsAndVectorsExports.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace Vexaro;

namespace {

// The units up to the terminating NUL.
std::u16string unitsOf(const char16_t* text) {
  // A std::u16string must not be built from a null pointer, so null is read as empty text.
  return text == nullptr ? std::u16string() : std::u16string(text);
}

// Frees a WString through its delete export, the counterpart of the exports that create one.
// unique_ptr does not call the deleter when it holds null.
struct WStringDeleter {
  void operator()(WString* text) const { CSharp_delete_Vexaro_WString(text); }
};
using OwnedText = std::unique_ptr<WString, WStringDeleter>;

// Makes a WString from NUL-terminated UTF-16 units and hands it to the caller as owner. A null
// pointer is accepted and gives an empty text.
OwnedText textOf(const char16_t* units) {
  return OwnedText(CSharp_new_Vexaro_WString__SWIG_2(units));
}

}  // namespace

class StringsAndVectorsExports : public RecordingCallbacks {};

TEST_F(StringsAndVectorsExports, NullArgumentReportsItsDeclaredTypeOnceAndChangesNothing) {
  StringVector texts{L"a", L"b"};
  Vector numbers{1.0, 2.0};
  IntVector integers{7};
  WString word(L"word");
  const WString a(L"a");
  // The text is the whole expected message and spells the parameter type as the export declares
  // it, so some StringVector rows say value_type and others WString. Both replace rows expect the
  // same text; it is the count of exactly 1 below that shows checking stops at the first null.
  const struct {
    const char* what;
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {"assign_element", [&] { CSharp_Vexaro_StringVector_assign_element(&texts, 0, nullptr); },
       "Vexaro::WString const & type is null"},
      {"replace, both null", [&] { CSharp_Vexaro_StringVector_replace(&texts, nullptr, nullptr); },
       "Vexaro::StringVector::value_type const & type is null"},
      {"replace, second null", [&] { CSharp_Vexaro_StringVector_replace(&texts, &a, nullptr); },
       "Vexaro::StringVector::value_type const & type is null"},
      {"push_back", [&] { CSharp_Vexaro_StringVector_push_back(&texts, nullptr); },
       "Vexaro::StringVector::value_type const & type is null"},
      {"setName", [&] { CSharp_Vexaro_StringVector_setName(&texts, nullptr); },
       "Vexaro::WString const & type is null"},
      {"Vector swap", [&] { CSharp_Vexaro_Vector_swap(&numbers, nullptr); },
       "Vexaro::Vector & type is null"},
      {"Vector add",
       [&] { EXPECT_EQ(CSharp_Vexaro_Vector_add__SWIG_0(&numbers, nullptr), nullptr); },
       "Vexaro::Vector const & type is null"},
      {"IntVector append", [&] { CSharp_Vexaro_IntVector_append(&integers, nullptr); },
       "Vexaro::IntVector const & type is null"},
      {"StringVector insert",
       [&] { CSharp_Vexaro_StringVector_insert__SWIG_1(&texts, 0, nullptr); },
       "Vexaro::StringVector const & type is null"},
      {"WString swap", [&] { CSharp_Vexaro_WString_swap(&word, nullptr); },
       "Vexaro::WString & type is null"},
      {"WString contains",
       [&] { EXPECT_EQ(CSharp_Vexaro_WString_contains__SWIG_1(&word, nullptr), 0u); },
       "Vexaro::WString const & type is null"},
      {"StringVector constructor",
       [&] { EXPECT_EQ(CSharp_new_Vexaro_StringVector__SWIG_2(3, nullptr), nullptr); },
       "Vexaro::StringVector::value_type const & type is null"},
      {"copy constructor",
       [&] { EXPECT_EQ(CSharp_new_Vexaro_IntVector__SWIG_3(nullptr), nullptr); },
       "Vexaro::IntVector const & type is null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, entries from earlier rows would pile up and the count of 1 would fail from the
    // second row on.
    forgetReports();
    c.call();
    ASSERT_EQ(reports().argumentNull.size(), 1u);
    EXPECT_EQ(reports().argumentNull[0], c.text);
    // A null reference argument reaches the argument callback only. A null object, the first
    // parameter, is reported as an exception instead, as the failure table further down shows.
    EXPECT_TRUE(reports().exceptions.empty());
    // The calls capture these objects by reference and share them across rows, so all of them are
    // compared with their starting values after each call, even those a row does not touch.
    EXPECT_EQ(texts, (StringVector{L"a", L"b"}));
    EXPECT_EQ(texts.getName(), L"");
    EXPECT_EQ(numbers, (Vector{1.0, 2.0}));
    EXPECT_EQ(integers, (IntVector{7}));
    EXPECT_EQ(word, L"word");
  }
}

TEST_F(StringsAndVectorsExports, TextCrossesAsUtf16AndReadsBackUnitForUnit) {
  const struct {
    const char16_t* units;
    unsigned size;  // in code points
  } cases[] = {
      {u"h\u00e9llo", 5},   {u"", 0},
      {u"a\U0001F600b", 3},  // a surrogate pair joins into one character
      {u"\xD800x", 2},       // a lone high surrogate is kept
      {u"x\xDC00", 2},       // a lone low surrogate too
      {u"\xDC00\xD800", 2},  // a low before a high is no pair
  };
  for (const auto& c : cases) {
    const OwnedText text = textOf(c.units);
    ASSERT_NE(text, nullptr);
    // A joined pair has to be split again on the way out: a, U+1F600, b goes in as 4 units, has
    // size 3 and comes back as 4 units.
    EXPECT_EQ(unitsOf(CSharp_Vexaro_WString_data(text.get())), std::u16string(c.units));
    EXPECT_EQ(CSharp_Vexaro_WString_size(text.get()), c.size);
  }
  // Comparing with a wide literal checks the stored text itself, which a round trip alone would
  // not.
  EXPECT_EQ(*textOf(u"a\U0001F600b"), WString(L"a\U0001F600b"));
  EXPECT_TRUE(textOf(nullptr)->empty());
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(StringsAndVectorsExports, DataKeepsOneBufferWhileTheTextIsUnchanged) {
  const OwnedText text = textOf(u" padded\t");
  // The buffer belongs to the WString, so the test does not free it. After trim, swap and clear
  // the units are fetched anew, and this pointer is not used again.
  const char16_t* first = CSharp_Vexaro_WString_data(text.get());
  EXPECT_EQ(CSharp_Vexaro_WString_data(text.get()), first);
  CSharp_Vexaro_WString_trim(text.get());
  EXPECT_EQ(unitsOf(CSharp_Vexaro_WString_data(text.get())), u"padded");
  const OwnedText other = textOf(u"other");
  // Both objects already have a buffer or a text of their own here. A buffer left behind by the
  // swap would make the reads below return the old text.
  CSharp_Vexaro_WString_swap(text.get(), other.get());
  EXPECT_EQ(unitsOf(CSharp_Vexaro_WString_data(text.get())), u"other");
  EXPECT_EQ(unitsOf(CSharp_Vexaro_WString_data(other.get())), u"padded");
  CSharp_Vexaro_WString_clear(text.get());
  EXPECT_EQ(unitsOf(CSharp_Vexaro_WString_data(text.get())), u"");
  EXPECT_EQ(CSharp_Vexaro_WString_empty(text.get()), 1u);
}

TEST_F(StringsAndVectorsExports, CharacterAndFlagArgumentsUseTheirWholeOrLowBits) {
  // Only the low 16 bits of the character count: 0x10041 becomes 0x0041, the letter A, repeated 3
  // times.
  const OwnedText repeated(CSharp_new_Vexaro_WString__SWIG_1(3, 0x10041));
  EXPECT_EQ(*repeated, L"AAA");
  const OwnedText hello = textOf(u"Hello");
  // The empty part is found in both modes, and a part longer than the text in neither.
  const struct {
    const char16_t* part;
    std::uint32_t sensitive;    // the answer with the flag set
    std::uint32_t insensitive;  // with the flag 0
  } cases[] = {{u"ell", 1, 1}, {u"ELL", 0, 1}, {u"xyz", 0, 0}, {u"", 1, 1}, {u"Hello!", 0, 0}};
  for (const auto& c : cases) {
    const OwnedText part = textOf(c.part);
    const std::uint32_t plain = CSharp_Vexaro_WString_contains__SWIG_1(hello.get(), part.get());
    EXPECT_EQ(plain, c.sensitive);
    EXPECT_EQ(CSharp_Vexaro_WString_contains__SWIG_0(hello.get(), part.get(), 1), plain);
    // The flag is tested as a whole number. The value 2 would read as off if only the lowest bit
    // counted, and 0x100 would if the flag were cut to a byte. Both must agree with the overload
    // without a flag, which is case-sensitive.
    EXPECT_EQ(CSharp_Vexaro_WString_contains__SWIG_0(hello.get(), part.get(), 2), plain);
    EXPECT_EQ(CSharp_Vexaro_WString_contains__SWIG_0(hello.get(), part.get(), 0x100), plain);
    EXPECT_EQ(CSharp_Vexaro_WString_contains__SWIG_0(hello.get(), part.get(), 0), c.insensitive);
  }
}

TEST_F(StringsAndVectorsExports, ResultsComeBackNewBorrowedOrAsTheObjectItself) {
  Vector numbers{-1.0, 2.0};
  // add builds a new vector, -1 + 1.5 = 0.5 and 2 + 1.5 = 3.5, which the test must delete. abs
  // works in place and returns the vector it was given, here a local that must not be deleted.
  Vector* sum = CSharp_Vexaro_Vector_add__SWIG_1(&numbers, 1.5);
  ASSERT_NE(sum, nullptr);
  EXPECT_NE(sum, &numbers);
  EXPECT_EQ(*sum, (Vector{0.5, 3.5}));
  EXPECT_EQ(CSharp_Vexaro_Vector_abs(&numbers), &numbers);
  EXPECT_EQ(numbers, (Vector{1.0, 2.0}));
  EXPECT_EQ(*sum, (Vector{0.5, 3.5}));  // independent of its producer
  CSharp_delete_Vexaro_Vector(sum);

  IntVector integers{1};
  const WString name(L"counts");
  EXPECT_EQ(CSharp_Vexaro_IntVector_setName(&integers, &name), &integers);
  const WString* borrowedName = CSharp_Vexaro_IntVector_getName(&integers);
  // The result is the address of the name inside the list, so it is borrowed and valid no longer
  // than the list. Adding an element does not move it.
  EXPECT_EQ(borrowedName, &integers.getName());
  CSharp_Vexaro_IntVector_push_back(&integers, 2);
  EXPECT_EQ(CSharp_Vexaro_IntVector_getName(&integers), borrowedName);
  EXPECT_EQ(*borrowedName, L"counts");

  StringVector texts{L"x", L"y"};
  // Points at the element itself and not at a copy. It is used again below, after element 1 is
  // replaced, which changes neither the length nor element 0.
  WString* first = CSharp_Vexaro_StringVector_element(&texts, 0);
  EXPECT_EQ(first, CSharp_Vexaro_StringVector_element(&texts, 0));
  EXPECT_EQ(first, &texts[0]);
  const WString z(L"z");
  CSharp_Vexaro_StringVector_assign_element(&texts, 1, &z);
  EXPECT_EQ(texts, (StringVector{L"x", L"z"}));

  WString* joined = CSharp_Vexaro_WString_add(first, &z);
  EXPECT_EQ(*joined, L"xz");
  CSharp_delete_Vexaro_WString(joined);
  // Deleting null is accepted and reports nothing.
  CSharp_delete_Vexaro_WString(nullptr);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(StringsAndVectorsExports, FailuresOfTheListReachTheExceptionCallbackWithTheEmptyResult) {
  Vector numbers{1.0};
  IntVector integers{4, 5};
  StringVector texts{L"a"};
  IntVector zeros{0, 0};
  const Vector pair{1.0, 2.0};
  const struct {
    const char* what;
    // True if the call gave the empty value of its return type: 0, 0.0 or null. The lists read by
    // index hold no zero, so a 0 cannot be a real element.
    std::function<bool()> returnsEmpty;
  } cases[] = {
      {"Vector element", [&] { return CSharp_Vexaro_Vector_element(&numbers, 1) == 0.0; }},
      {"IntVector element", [&] { return CSharp_Vexaro_IntVector_element(&integers, 2) == 0; }},
      {"StringVector element",
       [&] { return CSharp_Vexaro_StringVector_element(&texts, 9) == nullptr; }},
      {"remove", [&] { return CSharp_Vexaro_Vector_remove(&numbers, 1) == nullptr; }},
      {"insert past the end",
       [&] { return CSharp_Vexaro_IntVector_insert__SWIG_0(&integers, 3, 1) == nullptr; }},
      {"integer division by zero",
       [&] { return CSharp_Vexaro_IntVector_divide__SWIG_0(&integers, &zeros) == nullptr; }},
      {"lengths differ",
       [&] { return CSharp_Vexaro_Vector_multiply__SWIG_0(&numbers, &pair) == nullptr; }},
      {"bad JSON",
       [&] {
         // The first entry is a number and the second is not. The call has no result to test,
         // hence the fixed true; integers still being 4, 5 after the loop shows that no partly
         // read list was stored.
         const WString json(L"[1, \"two\"]");
         CSharp_Vexaro_IntVector_fromJsonString(&integers, &json);
         return true;
       }},
      {"null object", [&] { return CSharp_Vexaro_Vector_size(nullptr) == 0; }},
      {"null object, double", [&] { return CSharp_Vexaro_Vector_element(nullptr, 0) == 0.0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    forgetReports();
    EXPECT_TRUE(c.returnsEmpty());
    ASSERT_EQ(reports().exceptions.size(), 1u);
    EXPECT_FALSE(reports().exceptions[0].empty());
    // This holds for the null object rows too, as those count as failures of the call and not as
    // null arguments.
    EXPECT_TRUE(reports().argumentNull.empty());
  }
  EXPECT_EQ(numbers, (Vector{1.0}));
  EXPECT_EQ(integers, (IntVector{4, 5}));
}

TEST_F(StringsAndVectorsExports, ALaterExceptionCallbackReplacesTheEarlierOne) {
  // Only a lambda without captures converts to a plain function pointer, and it can use a static
  // without capturing it. The separate reset is needed because the initialiser runs once per
  // process, even if the test is repeated.
  static int secondCalls = 0;
  secondCalls = 0;
  VexaroExceptionRegisterCallback([](const char*) { ++secondCalls; });
  const Vector empty;
  EXPECT_EQ(CSharp_Vexaro_Vector_element(&empty, 0), 0.0);
  EXPECT_EQ(secondCalls, 1);
  // The fixture's recorder heard nothing, so registering replaces the one callback and does not
  // add a second.
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(StringsAndVectorsExports, CountsPastTheLimitAreRefusedWithALengthError) {
  // This is 2^32 - 1, whose bits read as -1 in a signed 32-bit integer. Widened with its sign to
  // 64 bits it would appear as 18446744073709551615, and the search in the messages would fail.
  const std::uint32_t huge = 4294967295u;
  Vector numbers{1.0};
  StringVector texts;
  const WString filler(L"f");
  EXPECT_EQ(CSharp_new_Vexaro_Vector__SWIG_1(huge), nullptr);
  EXPECT_EQ(CSharp_new_Vexaro_IntVector__SWIG_2(huge, 3), nullptr);
  EXPECT_EQ(CSharp_new_Vexaro_WString__SWIG_1(huge, 'a'), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Vector_reserve(&numbers, huge), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Vector_resize__SWIG_0(&numbers, huge), nullptr);
  EXPECT_EQ(CSharp_Vexaro_StringVector_assign(&texts, huge, &filler), nullptr);
  ASSERT_EQ(reports().exceptions.size(), 6u);
  for (const std::string& message : reports().exceptions) {
    EXPECT_NE(message.find("4294967295"), std::string::npos) << message;  // zero-extended, not -1
  }
  // The refused reserve and resize leave the contents as they were.
  EXPECT_EQ(numbers, (Vector{1.0}));
}

TEST_F(StringsAndVectorsExports, ListsEditThroughTheExports) {
  const WString a(L"a"), b(L"b"), c(L"c");
  // The constructor gives a, a; push_back makes it a, a, b; the insert at 0 makes it c, a, a, b.
  // insert returns the same list, so there is still one object to delete.
  StringVector* texts = CSharp_new_Vexaro_StringVector__SWIG_2(2, &a);
  ASSERT_NE(texts, nullptr);
  CSharp_Vexaro_StringVector_push_back(texts, &b);
  EXPECT_EQ(CSharp_Vexaro_StringVector_insert__SWIG_0(texts, 0, &c), texts);
  EXPECT_EQ(*texts, (StringVector{L"c", L"a", L"a", L"b"}));
  EXPECT_EQ(CSharp_Vexaro_StringVector_find(texts, &b), 3u);
  const WString absent(L"zz");
  EXPECT_EQ(CSharp_Vexaro_StringVector_find(texts, &absent), 4u);  // one past the end
  EXPECT_EQ(CSharp_Vexaro_StringVector_exists(texts, &a), 1u);
  // The first of equal values keeps its place and later ones go: c, a, a, b becomes c, a, b.
  EXPECT_EQ(CSharp_Vexaro_StringVector_removeDuplicates(texts), texts);
  EXPECT_EQ(*texts, (StringVector{L"c", L"a", L"b"}));
  // replace turns c, a, b into c, b, b, and removeValue then takes out both b in one call, which
  // leaves c.
  EXPECT_EQ(CSharp_Vexaro_StringVector_replace(texts, &a, &b), texts);
  EXPECT_EQ(CSharp_Vexaro_StringVector_removeValue(texts, &b), texts);
  EXPECT_EQ(*texts, (StringVector{L"c"}));
  StringVector* copy = CSharp_new_Vexaro_StringVector__SWIG_3(texts);
  EXPECT_EQ(CSharp_Vexaro_StringVector_append(copy, texts), copy);
  EXPECT_EQ(CSharp_Vexaro_StringVector_size(copy), 2u);
  WString* shown = CSharp_Vexaro_StringVector_toString(copy);
  EXPECT_EQ(*shown, L"[c, c]");
  CSharp_delete_Vexaro_WString(shown);
  CSharp_delete_Vexaro_StringVector(copy);
  CSharp_delete_Vexaro_StringVector(texts);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(StringsAndVectorsExports, JsonAndFileFormsReadBackTheSameList) {
  // The values must come back exactly equal. 1e-300 would turn into 0 if it were written with a
  // small fixed number of decimals.
  Vector numbers{1.5, -2.0, 1e-300};
  WString* json = CSharp_Vexaro_Vector_toJson(&numbers);
  ASSERT_NE(json, nullptr);
  Vector read;
  CSharp_Vexaro_Vector_fromJsonString(&read, json);
  EXPECT_EQ(read, numbers);
  CSharp_delete_Vexaro_WString(json);

  kelvo::test::TempDirectory directory;
  const std::filesystem::path file = directory.path() / "texts.json";
  const WString path(file.wstring());
  // Covers letters outside ASCII, quotes that JSON has to escape, and an empty entry that must not
  // be dropped.
  StringVector texts{L"\u00e9t\u00e9", L"a \"quoted\" word", L""};
  CSharp_Vexaro_StringVector_save(&texts, &path);
  StringVector loaded;
  CSharp_Vexaro_StringVector_load(&loaded, &path);
  EXPECT_EQ(loaded, texts);
  std::filesystem::remove(file);
  EXPECT_TRUE(reports().exceptions.empty());
  CSharp_Vexaro_StringVector_load(&loaded, &path);  // the file is gone
  EXPECT_EQ(reports().exceptions.size(), 1u);
  // The failed load keeps the list read before and does not leave an empty one.
  EXPECT_EQ(loaded, texts);
}
