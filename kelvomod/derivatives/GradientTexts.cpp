/*
 * Composes spreadsheet-style formula texts for a value and its partial derivatives, so that a
 * derivative can be written as a formula instead of computed as a number. Each compose function
 * obtains a TextComposer from the result's context, copies the operand texts, writes the result's
 * value text and then its derivative texts by the chain rule. Several rules reuse the finished
 * value text, so it has to be written before the derivatives. Before texts are joined, makeRoom
 * may shorten the working copies to keep the composition below the length limit. A text's first
 * character is a tag, not part of the formula.
 */
#include "kelvomod/derivatives/GradientTexts.h"

#include "kelvomod/derivatives/FormulaTextWriter.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/SymbolicText.h"
#include "kelvomod/runtime/Context.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>

namespace kelvo {
namespace {

using Formula = std::wstring;

// Built-in function codes of the formula writer.
namespace builtin {
// These codes have names because derivative rules need the functions too: SQRT for ACOS and ASIN,
// SIN for COS, SIGN for ABS, MAX and MIN, LN for powers. Codes used only for a function's own call
// stand directly in namedFunctionOf.
inline constexpr std::int32_t sign = 45;
inline constexpr std::int32_t sqrt = 48;
inline constexpr std::int32_t ln = 23;
inline constexpr std::int32_t cos = 11;
inline constexpr std::int32_t sin = 46;
inline constexpr std::int32_t cosh = 12;
inline constexpr std::int32_t sinh = 47;
inline constexpr std::int32_t maximum = 939;
inline constexpr std::int32_t minimum = 942;
}  // namespace builtin

struct NamedFunction {
  std::int32_t code;
  const wchar_t* name;
};

// Code and worksheet name go to the writer together, see TextComposer::name. SQUARE has no entry
// because composeFunctionTexts handles it before the lookup; a function without a case gets code 0
// and an empty name.
NamedFunction namedFunctionOf(ElementaryFunction f) {
  switch (f) {
    case ElementaryFunction::abs:
      return {1, L"ABS"};
    case ElementaryFunction::acos:
      return {2, L"ACOS"};
    case ElementaryFunction::asin:
      return {4, L"ASIN"};
    case ElementaryFunction::atan:
      return {6, L"ATAN"};
    case ElementaryFunction::cos:
      return {builtin::cos, L"COS"};
    case ElementaryFunction::cosh:
      return {builtin::cosh, L"COSH"};
    case ElementaryFunction::exp:
      return {16, L"EXP"};
    case ElementaryFunction::ln:
      return {builtin::ln, L"LN"};
    case ElementaryFunction::sign:
      return {builtin::sign, L"SIGN"};
    case ElementaryFunction::sin:
      return {builtin::sin, L"SIN"};
    case ElementaryFunction::sinh:
      return {builtin::sinh, L"SINH"};
    case ElementaryFunction::sqrt:
      return {builtin::sqrt, L"SQRT"};
    case ElementaryFunction::tan:
      return {58, L"TAN"};
    case ElementaryFunction::tanh:
      return {59, L"TANH"};
    default:
      return {0, L""};
  }
}

// Tag 0 followed by the body "0".
const Formula kZeroFormula = L"00";

// Drops the tag so that the body can be placed inside a call or parentheses; the new text then
// needs a tag of its own. "0SIN(A1)" gives "SIN(A1)", and an empty text stays empty, where
// substr(1) would throw.
Formula bodyOfText(const Formula& t) { return t.empty() ? Formula() : t.substr(1); }

// The algebra's result of f over args.
template <class F, class... Args>
Formula composedText(F f, const Args&... args) {
  // The SymbolicText functions take their output as the last argument; this turns them into
  // expressions that can be nested.
  Formula r;
  f(args..., r);
  return r;
}

Formula sumText(const Formula& a, const Formula& b) {
  return composedText(SymbolicText::sumTextText, a, b);
}
Formula differenceText(const Formula& a, const Formula& b) {
  return composedText(SymbolicText::differenceTextText, a, b);
}
Formula productText(const Formula& a, const Formula& b) {
  return composedText(SymbolicText::productTextText, a, b);
}
Formula quotientText(const Formula& a, const Formula& b) {
  return composedText(SymbolicText::quotientTextText, a, b);
}
Formula negatedText(const Formula& a) { return composedText(SymbolicText::negate, a); }
// Adds the tag that the text algebra expects of an operand. Inside an argument list the bare
// numberText is used instead.
Formula numberAtom(double c) { return L"0" + SymbolicText::numberText(c); }

// The text of x's partial derivative by variable i; the zero text when x
// holds none.
Formula partialFormula(const GradientValue& x, std::int32_t i) {
  // The index is the variable's own number, counted from 1 by the loops below. An operand may hold
  // fewer derivatives than the result, so a missing slot and an empty one both read as zero.
  const auto k = static_cast<std::size_t>(i);
  return k < x.gradText.size() && !x.gradText[k].empty() ? x.gradText[k] : kZeroFormula;
}

// r's derivative text i becomes rule(x's text i), for every variable.
template <class Rule>
void eachPartialText(const GradientValue& x, GradientValue& r, Rule rule) {
  // The caller sets r.varCount and sizes r.gradText to at least varCount + 1 entries beforehand,
  // since the write is not bounds-checked and slot 0 is left alone. xi is a copy, which lets the
  // rule shorten it without touching x.
  for (std::int32_t i = 1; i <= r.varCount; ++i) {
    Formula xi = partialFormula(x, i);
    r.gradText[static_cast<std::size_t>(i)] = rule(xi);
  }
}

template <class Rule>
void eachPartialTextOfTwo(const GradientValue& x, const GradientValue& y, GradientValue& r,
                          Rule rule) {
  // Runs over the result's variables, not those of x or y: a variable that only one operand
  // depends on gets the zero text for the other, and the rule still applies unchanged.
  for (std::int32_t i = 1; i <= r.varCount; ++i) {
    Formula xi = partialFormula(x, i);
    Formula yi = partialFormula(y, i);
    r.gradText[static_cast<std::size_t>(i)] = rule(xi, yi);
  }
}

// A text the length guard may shorten, counted weight times in the
// composition that follows.
struct WeightedFormula {
  // A reference, so a shortening reaches the caller's variable and the composition that follows
  // uses the shorter text.
  Formula& text;
  // How often the text will occur in the composition: in (x′ - y′·(x/y))/y the text of y occurs
  // twice, so it counts with weight 2.
  std::uint32_t weight = 1;
};

// The writer and the context of one composition; a form or a name the
// writer does not have records error 33 once and fails the composition.
class TextComposer {
 public:
  TextComposer(FormulaTextWriter& writer, Context& context) : writer_(writer), context_(context) {}

  // Asks the length guard for room for reserve characters beside texts:
  // one or two texts counted once go to shortenTwo, others to shortenFour
  // (unused places repeat the first text with weight 0).
  void makeRoom(std::uint32_t reserve, std::initializer_list<WeightedFormula> texts) {
    // shortenTwo has no weights, so a single text with weight 2 already needs the path of four.
    bool once = texts.size() <= 2;
    for (const WeightedFormula& t : texts) once = once && t.weight == 1;
    // The list must hold at least one text: both paths read the first one.
    const WeightedFormula* first = texts.begin();
    if (once) {
      writer_.shortenTwo(static_cast<std::int32_t>(reserve), first->text,
                         texts.size() == 2 ? &first[1].text : nullptr);
    } else {
      std::array<Formula*, 4> text{};
      std::array<std::uint32_t, 4> weight{};
      std::size_t k = 0;
      for (const WeightedFormula& t : texts) {
        text[k] = &t.text;
        weight[k] = t.weight;
        // Four places are all the guard takes. A fifth text would be left out here, though the
        // final pass below would still count it.
        if (++k == text.size()) break;
      }
      // The references need a valid text even in unused places; their weights stay 0 from the
      // initialisation, so the repeated text adds nothing to the count.
      for (; k < text.size(); ++k) text[k] = &first->text;
      writer_.shortenFour(reserve, weight[0], *text[0], weight[1], *text[1], weight[2], *text[2],
                          weight[3], *text[3]);
    }
    shortenLongestWhileOverLimit(reserve, texts);
  }

  // A failed lookup gives an empty name, and composition may go on with it; the caller learns of
  // the failure from succeeded() at the end.
  Formula name(std::int32_t code, const wchar_t* worksheetName) {
    Formula out;
    return succeeds(writer_.functionName(code, worksheetName, out)) ? out : Formula();
  }
  // "0NAME(body of x)".
  static Formula call(const Formula& name, const Formula& x) {
    return L"0" + name + L"(" + bodyOfText(x) + L")";
  }
  Formula square(const Formula& t) {
    Formula out;
    succeeds(writer_.squareText(t, out));
    return out;
  }
  Formula power(const Formula& base, const Formula& exponent) {
    Formula out;
    succeeds(writer_.powerText(base, exponent, out));
    return out;
  }
  // The weight text of MAX and MIN: 1 where the operand it weighs is
  // selected, 0 where the other is and 0.5 on a tie.
  Formula selectionWeight(const Formula& signName, const Formula& t) {
    // SIGN gives -1, 0 or 1, so 0.5 - SIGN(t)/2 is 1 for t = -3, 0.5 for t = 0 and 0 for t = 3.
    // Callers therefore pass a difference that is negative where their operand wins.
    return L"0(0.5-" + signName + L"(" + bodyOfText(t) + L")/2)";
  }

  // Stays false after the first failure, so one test at the end covers a whole composition.
  bool succeeded() const { return !failed_; }

 private:
  // The guard's passes end after a few shortenings, and the guard of four
  // texts shortens the shortest: a long text beside short ones could still
  // outgrow the limit and be cut. So the longest text is shortened as long
  // as that helps and the composition would reach the limit.
  void shortenLongestWhileOverLimit(std::uint32_t reserve,
                                    std::initializer_list<WeightedFormula> texts) {
    for (;;) {
      // Summed in 64 bits, so that weight times size cannot wrap around. For example, reserve 16
      // with texts of 100, 20 and 300 characters, the last with weight 2, gives 736.
      std::uint64_t length = reserve;
      const WeightedFormula* longest = nullptr;
      for (const WeightedFormula& t : texts) {
        length += static_cast<std::uint64_t>(t.weight) * t.text.size();
        // The longest text is chosen by its own size, not by size times weight, and a text with
        // weight 0 is not considered because shortening it would gain nothing.
        if (t.weight > 0 && (!longest || t.text.size() > longest->text.size())) longest = &t;
      }
      if (length < FormulaLengthGuard::kLengthLimit || !longest) return;
      const std::size_t before = longest->text.size();
      writer_.shorten(longest->text);
      // Each further pass requires a strictly smaller text, which guarantees that the loop ends
      // even if the limit cannot be met.
      if (longest->text.size() >= before) return;
    }
  }

  bool succeeds(bool done) {
    // Only the first failure sets the error, so later ones in the same composition do not record
    // it again.
    if (!done && !failed_) {
      failed_ = true;
      context_.setError(kErrorInvalidOperation);
    }
    return done;
  }

  FormulaTextWriter& writer_;
  Context& context_;
  bool failed_ = false;
};

// Empty when r has no context or the context has no formula writer; in the second case
// symbolicTextWriter has recorded the error. The composer keeps references to both, so it must not
// outlive them.
std::optional<TextComposer> composerFor(const GradientValue& r) {
  FormulaTextWriter* writer = r.context ? symbolicTextWriter(*r.context) : nullptr;
  if (!writer) return std::nullopt;
  return TextComposer(*writer, *r.context);
}

std::uint32_t formulaLength(const Formula& t) { return static_cast<std::uint32_t>(t.size()); }

}  // namespace

FormulaTextWriter* symbolicTextWriter(Context& c) {
  // The cast also gives null when the context holds a writer of another type, which is treated
  // like no writer at all. The returned pointer remains owned by the context.
  auto* writer = dynamic_cast<FormulaTextWriter*>(c.writer.get());
  // The engine that asks for symbolic texts attaches the writer first.
  if (!writer) c.setError(kErrorInternal, L"symbolic texts without a formula writer");
  return writer;
}

// No form used here can fail in the composer, so false means that r has no context or no formula
// writer.
bool composeArithmeticTexts(KernelOperation op, const GradientValue& x, const GradientValue& y,
                            GradientValue& r) {
  auto t = composerFor(r);
  if (!t) return false;
  // Working copies: makeRoom may shorten them while x and y keep their texts. They live outside
  // the derivative loop, so a shortening made for one variable also serves the following ones.
  Formula xv = x.valueText;
  Formula yv = y.valueText;
  // The value and every derivative text by one operation, with one reserve.
  const auto termwise = [&](std::uint32_t reserve, auto operation) {
    t->makeRoom(reserve, {{xv}, {yv}});
    r.valueText = operation(xv, yv);
    eachPartialTextOfTwo(x, y, r, [&](Formula& xi, Formula& yi) {
      t->makeRoom(reserve, {{xi}, {yi}});
      return operation(xi, yi);
    });
  };
  switch (op) {
    case KernelOperation::product:
      t->makeRoom(5, {{xv}, {yv}});
      r.valueText = productText(xv, yv);
      eachPartialTextOfTwo(x, y, r, [&](Formula& xi, Formula& yi) {
        t->makeRoom(11, {{xv}, {xi}, {yv}, {yi}});
        // Product rule, x′·y + x·y′. Each of the four texts occurs once, hence the equal weights
        // above.
        return sumText(productText(xi, yv), productText(xv, yi));
      });
      break;
    case KernelOperation::difference:
      termwise(3, differenceText);
      break;
    case KernelOperation::sum:
      termwise(1, sumText);
      break;
    case KernelOperation::quotient:
      t->makeRoom(5, {{xv}, {yv}});
      r.valueText = quotientText(xv, yv);
      eachPartialTextOfTwo(x, y, r, [&](Formula& xi, Formula& yi) {
        t->makeRoom(16, {{xv}, {xi}, {yv, 2}, {yi}});
        // Reuses the quotient q = x/y: (x′ - y′·q)/y equals (x′·y - x·y′)/y² but repeats less
        // text. With x = 6, y = 3, x′ = 1, y′ = 2, q is 2 and the result (1 - 4)/3 = -1. The text
        // of y counts twice, once inside q and once as the divisor.
        return quotientText(differenceText(xi, productText(yi, r.valueText)), yv);
      });
      break;
  }
  return t->succeeded();
}

bool composeConstantTexts(KernelOperation op, const GradientValue& x, double c, bool constantLeft,
                          GradientValue& r) {
  auto t = composerFor(r);
  if (!t) return false;
  // The form of the algebra with the number on the constant's side.
  const auto withConstant = [&](auto numberFirst, auto numberSecond, const Formula& f) {
    return constantLeft ? composedText(numberFirst, c, f) : composedText(numberSecond, f, c);
  };
  // An added or subtracted constant leaves the derivative as it is, and a plain copy does not
  // grow, so no room is requested.
  const auto copied = [](Formula& xi) { return xi; };
  Formula xv = x.valueText;
  t->makeRoom(24, {{xv}});
  switch (op) {
    case KernelOperation::product:
      r.valueText = withConstant(SymbolicText::productNumText, SymbolicText::productTextNum, xv);
      eachPartialText(x, r, [&](Formula& xi) {
        t->makeRoom(24, {{xi}});
        return withConstant(SymbolicText::productNumText, SymbolicText::productTextNum, xi);
      });
      break;
    case KernelOperation::difference:
      r.valueText =
          withConstant(SymbolicText::differenceNumText, SymbolicText::differenceTextNum, xv);
      if (!constantLeft) {
        eachPartialText(x, r, copied);
        break;
      }
      // For c - x the derivative is -x′.
      eachPartialText(x, r, [&](Formula& xi) {
        t->makeRoom(3, {{xi}});
        return negatedText(xi);
      });
      break;
    case KernelOperation::sum:
      r.valueText = withConstant(SymbolicText::sumNumText, SymbolicText::sumTextNum, xv);
      eachPartialText(x, r, copied);
      break;
    case KernelOperation::quotient:
      r.valueText = withConstant(SymbolicText::quotientNumText, SymbolicText::quotientTextNum, xv);
      eachPartialText(x, r, [&](Formula& xi) {
        if (!constantLeft) {
          t->makeRoom(24, {{xi}});
          return composedText(SymbolicText::quotientTextNum, xi, c);
        }
        t->makeRoom(30, {{xv, 2}, {xi}});
        // For c/x with q = c/x the derivative is -(x′·q)/x. With c = 6, x = 2 and x′ = 1, q is 3
        // and the result -1.5. x occurs inside q and as the divisor, which explains its weight of
        // 2.
        return quotientText(negatedText(productText(xi, r.valueText)), xv);
      });
      break;
  }
  return t->succeeded();
}

bool composeNegationTexts(const GradientValue& x, GradientValue& r) {
  auto t = composerFor(r);
  if (!t) return false;
  Formula xv = x.valueText;
  t->makeRoom(3, {{xv}});
  r.valueText = negatedText(xv);
  eachPartialText(x, r, [&](Formula& xi) {
    t->makeRoom(3, {{xi}});
    return negatedText(xi);
  });
  return t->succeeded();
}

// On false, r may already hold some new texts, because a failed name or power form does not stop
// the composition at once. The caller must not use r's texts then.
bool composeFunctionTexts(ElementaryFunction f, const GradientValue& x, GradientValue& r) {
  auto t = composerFor(r);
  if (!t) return false;
  Formula xv = x.valueText;
  if (f == ElementaryFunction::square) {
    t->makeRoom(10, {{xv}});
    r.valueText = t->square(xv);
    eachPartialText(x, r, [&](Formula& xi) {
      t->makeRoom(8, {{xv}, {xi}});
      // (2·x)·x′, built from the operand, not from the square just written.
      return productText(composedText(SymbolicText::productNumText, 2.0, xv), xi);
    });
    return t->succeeded();
  }
  const NamedFunction fc = namedFunctionOf(f);
  const Formula name = t->name(fc.code, fc.name);
  if (!t->succeeded()) return false;
  // The length of the name the writer returned enters the reserves, as that name need not be as
  // long as the worksheet name passed in.
  const std::uint32_t named = formulaLength(name);
  // A reference to the text that writeCall fills in. The rules for EXP, SQRT, TAN and TANH read
  // it, so writeCall has to run before writePartials.
  const Formula& v = r.valueText;
  // The value text: the call, with the reserve the function gives.
  const auto writeCall = [&](std::uint32_t reserve) {
    t->makeRoom(reserve, {{xv}});
    r.valueText = TextComposer::call(name, xv);
  };
  // Each derivative text: rule(x′ᵢ) with the reserve given for x and x′ᵢ.
  const auto writePartials = [&](std::uint32_t reserve, auto rule) {
    eachPartialText(x, r, [&](Formula& xi) {
      t->makeRoom(reserve, {{xv}, {xi}});
      return rule(xi);
    });
  };
  switch (f) {
    case ElementaryFunction::abs: {
      const Formula sign = t->name(builtin::sign, L"SIGN");
      writeCall(named + 3);
      // SIGN(x)·x′, which is 0 at x = 0.
      writePartials(
          10, [&](const Formula& xi) { return productText(TextComposer::call(sign, xv), xi); });
      break;
    }
    case ElementaryFunction::acos:
    case ElementaryFunction::asin: {
      const Formula root = t->name(builtin::sqrt, L"SQRT");
      const bool inverseCosine = f == ElementaryFunction::acos;
      writeCall(10);
      // ASIN gives x′/SQRT(1 - x²) and ACOS the same with x′ negated. For x = 0.6 and x′ = 1 the
      // root is 0.8, so the results are 1.25 and -1.25.
      writePartials(formulaLength(root) + (inverseCosine ? 21 : 20), [&](const Formula& xi) {
        const Formula denominator = TextComposer::call(
            root, composedText(SymbolicText::differenceNumText, 1.0, t->square(xv)));
        return quotientText(inverseCosine ? negatedText(xi) : xi, denominator);
      });
      break;
    }
    case ElementaryFunction::atan:
      writeCall(named + 2);
      writePartials(16, [&](const Formula& xi) {
        // x′/(1 + x²): for x = 2 and x′ = 1 this is 0.2.
        return quotientText(xi, composedText(SymbolicText::sumNumText, 1.0, t->square(xv)));
      });
      break;
    case ElementaryFunction::cos: {
      const Formula sine = t->name(builtin::sin, L"SIN");
      writeCall(named + 2);
      writePartials(named + 6, [&](const Formula& xi) {
        // -SIN(x)·x′. The text starts with a minus sign, so it carries tag 2 and not the 0 of a
        // plain call.
        return productText(L"2-" + sine + L"(" + bodyOfText(xv) + L")", xi);
      });
      break;
    }
    case ElementaryFunction::cosh:
    case ElementaryFunction::sinh:
    case ElementaryFunction::sin: {
      // COSH, SINH and SIN share one rule, since their derivatives are a plain call of a partner
      // function without a change of sign. COS needs the minus and has its own case.
      const NamedFunction derivative =
          f == ElementaryFunction::cosh   ? NamedFunction{builtin::sinh, L"SINH"}
          : f == ElementaryFunction::sinh ? NamedFunction{builtin::cosh, L"COSH"}
                                          : NamedFunction{builtin::cos, L"COS"};
      const Formula other = t->name(derivative.code, derivative.name);
      const bool sine = f == ElementaryFunction::sin;
      writeCall(sine ? named + 3 : 10);
      writePartials(sine ? named + 4 : 13, [&](const Formula& xi) {
        return productText(TextComposer::call(other, xv), xi);
      });
      break;
    }
    case ElementaryFunction::exp:
      writeCall(named + 3);
      // The exponential is its own derivative, so the value text is the factor.
      writePartials(named + 6, [&](const Formula& xi) { return productText(v, xi); });
      break;
    case ElementaryFunction::ln:
      writeCall(named + 3);
      writePartials(5, [&](const Formula& xi) { return quotientText(xi, xv); });
      break;
    case ElementaryFunction::sign:
      writeCall(named + 3);
      // The derivative of SIGN is taken as 0 everywhere, including the jump at 0; the fixed text
      // needs no room.
      eachPartialText(x, r, [](const Formula&) { return kZeroFormula; });
      break;
    case ElementaryFunction::sqrt:
      writeCall(named + 3);
      writePartials(named + 10, [&](const Formula& xi) {
        // x′/(2·SQRT(x)) with the root taken from the value text: for x = 9 and x′ = 1 this is
        // 1/6.
        return quotientText(xi, composedText(SymbolicText::productNumText, 2.0, v));
      });
      break;
    case ElementaryFunction::tan:
      writeCall(named + 3);
      writePartials(23, [&](const Formula& xi) {
        // Uses 1 + TAN(x)², which equals 1/COS(x)² and needs no further function name.
        return productText(xi, composedText(SymbolicText::sumNumText, 1.0, t->square(v)));
      });
      break;
    case ElementaryFunction::tanh:
      writeCall(10);
      writePartials(26, [&](const Formula& xi) {
        // The hyperbolic counterpart, 1 - TANH(x)².
        return productText(xi, composedText(SymbolicText::differenceNumText, 1.0, t->square(v)));
      });
      break;
    default:
      return false;
  }
  return t->succeeded();
}

bool composeExtremeWithNumberTexts(bool larger, const GradientValue& x, double c, bool constantLeft,
                                   GradientValue& r) {
  auto t = composerFor(r);
  if (!t) return false;
  const Formula name =
      larger ? t->name(builtin::maximum, L"MAX") : t->name(builtin::minimum, L"MIN");
  const Formula sign = t->name(builtin::sign, L"SIGN");
  Formula xv = x.valueText;
  t->makeRoom(32, {{xv}});
  // The bare number without a tag, because it stands inside the argument list.
  const Formula number = SymbolicText::numberText(c);
  r.valueText = L"0" + name + L"(" +
                (constantLeft ? number + L"," + bodyOfText(xv) : bodyOfText(xv) + L"," + number) +
                L")";
  eachPartialText(x, r, [&](Formula& xi) {
    t->makeRoom(formulaLength(sign) + 40, {{xv}, {xi}});
    // The sign test is negative where x is selected: c - x for MAX, x - c for MIN. With MAX, x = 5
    // and c = 3 the difference is -2, the weight 1 and the derivative x′; at x = 3 the weight is
    // 0.5. The constant has no derivative, so there is no second term.
    const Formula selected = larger ? composedText(SymbolicText::differenceNumText, c, xv)
                                    : composedText(SymbolicText::differenceTextNum, xv, c);
    return productText(t->selectionWeight(sign, selected), xi);
  });
  return t->succeeded();
}

bool composeExtremeTexts(bool larger, const GradientValue& x, const GradientValue& y,
                         GradientValue& r) {
  auto t = composerFor(r);
  if (!t) return false;
  const Formula name =
      larger ? t->name(builtin::maximum, L"MAX") : t->name(builtin::minimum, L"MIN");
  const Formula sign = t->name(builtin::sign, L"SIGN");
  Formula xv = x.valueText;
  Formula yv = y.valueText;
  t->makeRoom(10, {{xv}, {yv}});
  r.valueText = L"0" + name + L"(" + bodyOfText(xv) + L"," + bodyOfText(yv) + L")";
  eachPartialTextOfTwo(x, y, r, [&](Formula& xi, Formula& yi) {
    // Both differences contain x and y, so each value text counts twice and each derivative once.
    t->makeRoom(formulaLength(sign) + 32, {{xv, 2}, {xi}, {yv, 2}, {yi}});
    // MAX selects x where y - x is negative, MIN where x - y is.
    const Formula xWeight =
        t->selectionWeight(sign, larger ? differenceText(yv, xv) : differenceText(xv, yv));
    const Formula yWeight =
        t->selectionWeight(sign, larger ? differenceText(xv, yv) : differenceText(yv, xv));
    // The two weights add up to 1. For MAX with x = 4 and y = 1 they are 1 and 0, which leaves x′;
    // on a tie the result is the mean of x′ and y′.
    return sumText(productText(xWeight, xi), productText(yWeight, yi));
  });
  return t->succeeded();
}

bool composePowerTexts(const GradientValue& x, const GradientValue& y, GradientValue& r) {
  auto t = composerFor(r);
  if (!t) return false;
  const Formula logarithm = t->name(builtin::ln, L"LN");
  Formula xv = x.valueText;
  Formula yv = y.valueText;
  t->makeRoom(8, {{xv}, {yv}});
  r.valueText = t->power(xv, yv);
  eachPartialTextOfTwo(x, y, r, [&](Formula& xi, Formula& yi) {
    // x occurs in the power, in y/x and in LN(x), y in the power and in y/x, which gives the
    // weights 3 and 2.
    t->makeRoom(formulaLength(logarithm) + 25, {{xv, 3}, {yv, 2}, {xi}, {yi}});
    // Logarithmic differentiation: x^y·((y/x)·x′ + LN(x)·y′). With x = 2, y = 3, x′ = 1 and y′ = 0
    // this is 8·1.5 = 12, the same as 3·2².
    return productText(r.valueText, sumText(productText(quotientText(yv, xv), xi),
                                            productText(TextComposer::call(logarithm, xv), yi)));
  });
  return t->succeeded();
}

bool composeConstantPowerTexts(double c, const GradientValue& x, GradientValue& r) {
  auto t = composerFor(r);
  if (!t) return false;
  Formula xv = x.valueText;
  t->makeRoom(30, {{xv}});
  r.valueText = t->power(numberAtom(c), xv);
  eachPartialText(x, r, [&](Formula& xi) {
    t->makeRoom(54, {{xv}, {xi}});
    // LN(c)·c^x·x′. The base is a known number, so its logarithm is computed here and written as a
    // number; no LN call appears in the text.
    return productText(composedText(SymbolicText::productNumText, std::log(c), r.valueText), xi);
  });
  return t->succeeded();
}

bool composePowerConstantTexts(const GradientValue& x, double c, GradientValue& r) {
  auto t = composerFor(r);
  if (!t) return false;
  Formula xv = x.valueText;
  t->makeRoom(30, {{xv}});
  r.valueText = t->power(xv, numberAtom(c));
  eachPartialText(x, r, [&](Formula& xi) {
    t->makeRoom(54, {{xv}, {xi}});
    // c·x^(c-1)·x′, with the lowered exponent computed here: c = 3 writes 3·x^2·x′. The power is
    // composed anew for each variable, so it uses xv as makeRoom has just left it.
    return productText(
        composedText(SymbolicText::productNumText, c, t->power(xv, numberAtom(c - 1))), xi);
  });
  return t->succeeded();
}

}  // namespace kelvo
