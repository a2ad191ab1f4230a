// Cost of the date functions over a million dates: DATE of (year, month,
// day) triples with years 1900 to 9999, YEAR of their serials, and EDATE by
// -24 to 24 months, each through its worksheet function as the dispatcher
// calls it. The goal is to stay within 1.5 times a Python 3 loop over the
// same data on the same machine:
//   python3 -m timeit -s "import datetime as t, random as r; r.seed(1);
//     d=[(r.randint(1900,9999),r.randint(1,12),r.randint(1,28)) for _ in range(10**6)]"
//     "[t.date(*x).toordinal() for x in d]"
// and the same with date.fromordinal(n).year, and with the month shift
// followed by toordinal().
#include "kelvomod/functions/date/CalendarFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using kelvo::Context;
using kelvo::Value;

namespace {

constexpr int kDates = 1000000;

struct DateData {
  DateData() {
    ctx.scratchValue = &scratch;
    std::uint64_t state = 12345;
    const auto next = [&state](int range) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(range));
    };
    for (int i = 0; i < kDates; ++i) {
      years.push_back(1900 + next(8100));
      months.push_back(1 + next(12));
      days.push_back(1 + next(28));
      shifts.push_back(next(49) - 24);
    }
  }
  ~DateData() { ctx.scratchValue = nullptr; }

  Context ctx;
  Value scratch{&ctx}, a{&ctx}, b{&ctx}, c{&ctx}, target{&ctx};
  std::vector<int> years, months, days, shifts;
  std::vector<double> serials;
};

DateData& data() {
  static DateData d;
  return d;
}

// The serials of all triples by DATE.
void fillSerials(DateData& d) {
  d.serials.clear();
  for (int i = 0; i < kDates; ++i) {
    d.a.setNumber(d.years[i]);
    d.b.setNumber(d.months[i]);
    d.c.setNumber(d.days[i]);
    d.target.assign(*kelvo::fnDATE(&d.target, &d.a, &d.b, &d.c, &d.ctx));
    d.serials.push_back(d.target.number);
  }
}

void BM_DateOfTriples(benchmark::State& state) {
  DateData& d = data();
  d.serials.reserve(kDates);
  for (auto _ : state) {
    fillSerials(d);
    benchmark::DoNotOptimize(d.serials.data());
  }
}
BENCHMARK(BM_DateOfTriples)->Unit(benchmark::kMillisecond);

void BM_YearOfSerials(benchmark::State& state) {
  DateData& d = data();
  if (d.serials.empty()) fillSerials(d);
  double sum = 0;
  for (auto _ : state) {
    for (double serial : d.serials) {
      d.a.setNumber(serial);
      d.target.assign(*kelvo::fnDAY_MONTH_YEAR(&d.target, &d.a, 1, &d.ctx));
      sum += d.target.number;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_YearOfSerials)->Unit(benchmark::kMillisecond);

void BM_EdateByTwoYears(benchmark::State& state) {
  DateData& d = data();
  if (d.serials.empty()) fillSerials(d);
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kDates; ++i) {
      d.a.setNumber(d.serials[i]);
      d.b.setNumber(d.shifts[i]);
      d.target.assign(*kelvo::fnEDATE(&d.target, &d.a, &d.b, &d.ctx));
      sum += d.target.number;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EdateByTwoYears)->Unit(benchmark::kMillisecond);

}  // namespace
