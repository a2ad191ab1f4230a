// Cost of TEXT over a million numbers under '#,##0.00', 'yyyy-mm-dd h:mm',
// '# ?/?' and General, through its worksheet function as the dispatcher
// calls it. Goals on the same machine and the same values:
//   '#,##0.00' within 1.5 times
//     python3 -m timeit -s "import random as r; r.seed(1);
//       x=[r.uniform(-1e6,1e6) for _ in range(10**6)]" "[format(v, ',.2f') for v in x]"
//   'yyyy-mm-dd h:mm' within 1.0 times
//     python3 -m timeit -s "import datetime as t, random as r; r.seed(1);
//       b=t.datetime(1899,12,30); x=[b+t.timedelta(days=r.uniform(1,60000)) for _ in range(10**6)]"
//       "[v.strftime('%Y-%m-%d %H:%M') for v in x]"
#include "kelvomod/functions/text/TextFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using kelvo::Context;
using kelvo::Value;

namespace {

constexpr int kNumbers = 1000000;

struct FormatData {
  FormatData() {
    ctx.scratchValue = &scratch;
    std::uint64_t state = 12345;
    for (int i = 0; i < kNumbers; ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
      amounts.push_back(unit * 2e6 - 1e6);
      serials.push_back(1 + unit * 59999);
    }
  }
  ~FormatData() { ctx.scratchValue = nullptr; }

  Context ctx;
  Value scratch{&ctx}, x{&ctx}, format{&ctx};
  std::vector<double> amounts, serials;
};

FormatData& formatData() {
  static FormatData d;
  return d;
}

void runText(benchmark::State& state, const wchar_t* format, bool dates) {
  FormatData& d = formatData();
  d.format.setString(format);
  const std::vector<double>& values = dates ? d.serials : d.amounts;
  for (auto _ : state) {
    for (double v : values) {
      d.x.setNumber(v);
      benchmark::DoNotOptimize(kelvo::fnTEXT(nullptr, &d.x, &d.format, &d.ctx));
    }
  }
  state.SetItemsProcessed(state.iterations() * kNumbers);
}

void BM_TextGroupedDecimals(benchmark::State& state) { runText(state, L"#,##0.00", false); }
void BM_TextDateTime(benchmark::State& state) { runText(state, L"yyyy-mm-dd h:mm", true); }
void BM_TextFraction(benchmark::State& state) { runText(state, L"# ?/?", false); }
void BM_TextGeneral(benchmark::State& state) { runText(state, L"General", false); }

}  // namespace

BENCHMARK(BM_TextGroupedDecimals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextDateTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFraction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextGeneral)->Unit(benchmark::kMillisecond);
