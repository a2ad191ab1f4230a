#include "kelvomod/formula/FormulaEvaluation.h"

#include "kelvomod/formula/BuiltinNameTable.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/TestSourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelvo {
namespace {

struct Outcome {
  ErrorCode error;
  std::wstring detail;
  ValueKind kind;
  std::uint64_t number;  // the bits of the double, so that a NaN equals itself
  std::wstring text;
  // An array result's rows and columns, then kind and number bits and text of each element.
  std::vector<std::uint64_t> arrayNumbers;
  std::vector<std::wstring> arrayTexts;
  bool operator==(const Outcome&) const = default;
};

Outcome outcomeOf(const FormulaEvaluation& e) {
  Outcome o{e.error(),
            e.errorDetail(),
            e.value().kind,
            std::bit_cast<std::uint64_t>(e.value().number),
            e.value().text,
            {},
            {}};
  if (const ValueArray* a = e.value().kind == kind::array ? e.value().array.get() : nullptr) {
    o.arrayNumbers = {static_cast<std::uint64_t>(a->rows), static_cast<std::uint64_t>(a->columns)};
    for (std::int32_t r = 0; r < a->rows; ++r)
      for (std::int32_t c = 0; c < a->columns; ++c) {
        o.arrayNumbers.push_back(static_cast<std::uint64_t>(a->at(r, c).kind));
        o.arrayNumbers.push_back(std::bit_cast<std::uint64_t>(a->at(r, c).number));
        o.arrayTexts.push_back(a->at(r, c).text);
      }
  }
  return o;
}

Outcome outcomeOf(std::wstring_view formula) { return outcomeOf(FormulaEvaluation(formula)); }

// Every line of the shipped formula files (examples/formulas/*.txt), in file
// and line order.
std::vector<std::wstring> shippedFormulas() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(test::sourceDir() + "/examples/formulas"))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::wstring> formulas;
  for (const auto& file : files) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      formulas.push_back(fromUtf8(line));
    }
  }
  return formulas;
}

// Formulas that leave something behind: an error, a deep stack, texts,
// LET and LAMBDA objects.
constexpr std::array<const wchar_t*, 7> kFormulas = {
    L"=1/0",
    L"=SQRT(-1)",
    L"=\"a\"&REPT(\"b\",3)",
    L"=LET(x,2,y,x*3,x+y*SQRT(x))",
    L"=LAMBDA(a,b,a*a+b*b)(3,4)",
    L"=((((((((((1+2)*3)-4)/5)+6)*7)-8)/9)+10)*11)",
    L"=1+",
};

// Each formula is evaluated on its own: what earlier formulas left behind
// changes nothing.
TEST(FormulaEvaluation, AFormulaGivesTheSameOutcomeWhateverRanBefore) {
  std::array<Outcome, kFormulas.size()> alone;
  for (std::size_t i = 0; i < kFormulas.size(); ++i) alone[i] = outcomeOf(kFormulas[i]);
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = kFormulas.size(); i-- > 0;)
      EXPECT_EQ(outcomeOf(kFormulas[i]), alone[i]) << "formula " << i << ", round " << round;
  }
  EXPECT_EQ(alone[0].kind, kind::error);  // #DIV/0!
  EXPECT_EQ(alone[2].text, L"abbb");
  EXPECT_EQ(alone[4].number, std::bit_cast<std::uint64_t>(25.0));
  EXPECT_NE(alone[6].error, kNoError);
}

// The same over every shipped formula: each one's first outcome equals its
// outcome after all the others have run, in reverse and in file order.
TEST(FormulaEvaluation, EveryShippedFormulaGivesTheSameOutcomeAfterAllTheOthers) {
  const std::vector<std::wstring> formulas = shippedFormulas();
  ASSERT_GT(formulas.size(), 100u);
  std::vector<Outcome> first;
  for (const std::wstring& f : formulas) first.push_back(outcomeOf(f));
  for (const std::wstring& f : formulas) outcomeOf(f);
  for (std::size_t i = formulas.size(); i-- > 0;)
    EXPECT_EQ(outcomeOf(formulas[i]), first[i])
        << toUtf8(formulas[i]) << " after the later formulas";
  for (std::size_t i = 0; i < formulas.size(); ++i)
    EXPECT_EQ(outcomeOf(formulas[i]), first[i]) << toUtf8(formulas[i]) << " after all the others";
}

// Formulas evaluated one after another in a shared context give what each
// gives in a context of its own, whatever ran before in the shared one, with
// the uncertainty functions' names known as `kelvo eval` knows them.
TEST(FormulaEvaluation, ASharedContextGivesEachFormulaTheOutcomeOfAFreshOne) {
  constexpr std::uint32_t kOptions = BuiltinNameTable::kUncertaintyNameGroups;
  std::vector<std::wstring> formulas = shippedFormulas();
  formulas.insert(formulas.end(), kFormulas.begin(), kFormulas.end());
  std::vector<Outcome> fresh;
  for (const std::wstring& f : formulas) fresh.push_back(outcomeOf(FormulaEvaluation(f, kOptions)));
  FormulaEvaluation::SharedContext shared;
  for (std::size_t i = 0; i < formulas.size(); ++i)
    EXPECT_EQ(outcomeOf(FormulaEvaluation(formulas[i], kOptions, shared)), fresh[i])
        << toUtf8(formulas[i]) << " after the earlier formulas";
  for (std::size_t i = formulas.size(); i-- > 0;)
    EXPECT_EQ(outcomeOf(FormulaEvaluation(formulas[i], kOptions, shared)), fresh[i])
        << toUtf8(formulas[i]) << " after the later formulas";
}

// While an evaluation holds the shared context, the next one is made in a
// context of its own; each keeps its result.
TEST(FormulaEvaluation, AnEvaluationThatHoldsTheSharedContextKeepsIt) {
  FormulaEvaluation::SharedContext shared;
  const FormulaEvaluation held(L"=LET(x,2,x*x)", 0, shared);
  const FormulaEvaluation next(L"=LAMBDA(a,a+1)(2)", 0, shared);
  EXPECT_EQ(held.value().number, 4.0);
  EXPECT_EQ(next.value().number, 3.0);
  EXPECT_EQ(held.error(), kNoError);
  EXPECT_EQ(next.error(), kNoError);
}

// The context's model is made on its first use: a formula that needs none
// leaves it unmade (and still there to use); an uncertain variable is filed
// in a model made for it, and the formula's outcome does not depend on when
// the model was made.
TEST(FormulaEvaluation, MakesTheModelOnlyForAFormulaThatUsesIt) {
  FormulaEvaluation plain(L"=SQRT(16)+LET(x,2,x*x)");
  EXPECT_FALSE(plain.context().model.made());
  EXPECT_TRUE(static_cast<bool>(plain.context().model));
  EXPECT_EQ(plain.value().number, 8.0);

  constexpr const wchar_t* kUncertain = L"=QorNormal(0,1)*0+5";
  FormulaEvaluation uncertain(kUncertain, BuiltinNameTable::kUncertaintyNameGroups);
  EXPECT_TRUE(uncertain.context().model.made());
  EXPECT_EQ(uncertain.error(), kNoError);
  EXPECT_EQ(uncertain.value().number, 5.0);
  FormulaEvaluation madeFirst(kUncertain, [](Context& c) {
    c.formulaCompiler->options = BuiltinNameTable::kUncertaintyNameGroups;
    c.model->rebuildIndexes(true);
  });
  EXPECT_EQ(madeFirst.error(), uncertain.error());
  EXPECT_EQ(madeFirst.value().number, uncertain.value().number);
}

// A formula that needs the element Values of a packed array too large to
// have them ends with error 2 instead of an exception out of the host's
// entry; the array keeps its numbers. INDEX needs no element Values.
TEST(FormulaEvaluation, ReadingAnArrayTooLargeToUnpackIsError2) {
  const auto rows = static_cast<std::int32_t>((std::int64_t{1} << 30) / sizeof(Value) + 1);
  Symbol* big = nullptr;
  // SINGLE takes the first element Value (INDEX reads a packed element in
  // place).
  FormulaEvaluation reading(L"=SINGLE(big)", [&](Context& c) {
    c.modelTextMode = true;  // a name is then that of the model's sheet
    big = c.symbolTable->findOrInsert(L"s0!big");
    ASSERT_TRUE(big->value.makeNumberArray(rows, 1));
    big->value.array->setNumberAt(1, 0, 6);
  });
  ASSERT_TRUE(reading.compiled());
  EXPECT_EQ(reading.error(), kErrorNotEnoughMemory);
  ASSERT_TRUE(big->value.array->isPacked());
  EXPECT_EQ(big->value.array->packedRow(1)[0], 6);

  // INDEX of one element reads it where it lies, whatever the array's size.
  FormulaEvaluation indexed(L"=INDEX(big,2,1)+1", [&](Context& c) {
    c.modelTextMode = true;
    big = c.symbolTable->findOrInsert(L"s0!big");
    ASSERT_TRUE(big->value.makeNumberArray(rows, 1));
    big->value.array->setNumberAt(1, 0, 6);
  });
  ASSERT_TRUE(indexed.compiled());
  EXPECT_EQ(indexed.error(), kNoError);
  EXPECT_EQ(indexed.value().number, 7);
  EXPECT_TRUE(big->value.array->isPacked());
}

}  // namespace
}  // namespace kelvo
