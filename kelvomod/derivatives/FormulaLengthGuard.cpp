/*
 * Picks the texts to shorten before a longer formula text is composed from them, and leaves the
 * shortening itself to the derived class. Each path has a fixed bound on its shortenings, so it
 * ends even when shorten gains nothing, and the length may then still be at the limit.
 */
#include "kelvomod/derivatives/FormulaLengthGuard.h"

#include <array>
#include <functional>

namespace kelvo {

namespace {

constexpr int kMostShorteningsOfTwo = 2;
constexpr int kMostPassesOfFour = 4;

}  // namespace

void FormulaLengthGuard::shortenTwo(std::int32_t extra, std::wstring& first, std::wstring* second) {
  auto length = [&] {
    const std::int64_t both =
        static_cast<std::int64_t>(first.size()) + (second ? second->size() : 0);
    return both + extra;
  };
  if (!second) {
    if (length() >= kLengthLimit) shorten(first);
    return;
  }
  // Lengths 20000 and 15000 with extra 10 make 35010, so the first is shortened; both are measured
  // again before a second shortening.
  for (int i = 0; i < kMostShorteningsOfTwo && length() >= kLengthLimit; ++i)
    shorten(first.size() > second->size() ? first : *second);
}

void FormulaLengthGuard::shortenFour(std::uint32_t base, std::uint32_t w1, std::wstring& t1,
                                     std::uint32_t w2, std::wstring& t2, std::uint32_t w3,
                                     std::wstring& t3, std::uint32_t w4, std::wstring& t4) {
  const std::array<std::reference_wrapper<std::wstring>, 4> texts{t1, t2, t3, t4};
  const std::array<std::uint32_t, 4> weights{w1, w2, w3, w4};
  for (int pass = 0; pass < kMostPassesOfFour; ++pass) {
    std::uint32_t length = base;
    for (std::size_t i = 0; i < texts.size(); ++i)
      length += weights[i] * static_cast<std::uint32_t>(texts[i].get().size());
    if (length < kLengthLimit) return;
    std::size_t shortest = 0;
    for (std::size_t i = 1; i < texts.size(); ++i)
      if (texts[i].get().size() < texts[shortest].get().size()) shortest = i;
    shorten(texts[shortest]);
  }
}

}  // namespace kelvo
