// Model texts run as `kelvo run` runs a model file, and the lines it prints:
// what reaches the host (the action's parameters read the symbols), or the
// reported error with its location.
#include "examples/host/ModelRunHost.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// One model text with the exact output it must give.
struct RunCase {
  // Names the case in failure messages.
  const char* what;
  // Line breaks inside the raw text count: the expected error locations number its lines from 1,
  // starting at the opening brace, so adding or removing a line in an error case changes what it
  // must print.
  const wchar_t* model;
  // The whole output with its final newline. A case that succeeds prints its dataset line before
  // the action's parameters; a case that reports an error prints the error line alone, without the
  // dataset.
  const char* printed;
};

// The numbers are chosen so that the output shows which branch ran. In the first two cases s is
// v+100: with q = 0 the assignment is skipped and s is 105, with q = 2 v becomes 1 and s is 101.
// With the else part, v*10+w is 5*10+2 = 52, while the then part would have given 1*10+6 = 16. The
// loop case gives each element its own decimal places: 1 + 2*100 + 30*1000 + 40*10000 = 430201, so
// elements 1 and 2 are seen to be untouched. Subscripts start at 1, so prices[3] is valid and
// prices[4] is not.
const RunCase kRunCases[] = {
    {"an if whose condition is false leaves its target's value to the formulas that read it",
     LR"model({data: {v: {value: 5}, q: {value: 0}},
 datasets: {d: {value: [[1]]}},
 preProcessor: {"if(q > 0)": {v: {formula: "=1"}}, s: {formula: "=v+100"}},
 actions: {a: {action: "predict", parameters: {learningRate: "s", maxLag: "v"}}}})model",
     "d = 1\na.learningRate = 105\na.maxLag = 5\n"},
    {"an if whose condition holds assigns its target",
     LR"model({data: {v: {value: 5}, q: {value: 2}},
 datasets: {d: {value: [[1]]}},
 preProcessor: {"if(q > 0)": {v: {formula: "=1"}}, s: {formula: "=v+100"}},
 actions: {a: {action: "predict", parameters: {learningRate: "s", maxLag: "v"}}}})model",
     "d = 1\na.learningRate = 101\na.maxLag = 1\n"},
    {"a false if with an else part runs the else part; its then targets keep their values",
     LR"model({data: {v: {value: 5}, w: {value: 6}, q: {value: 0}},
 datasets: {d: {value: [[1]]}},
 preProcessor: {"if(q > 0)": {v: {formula: "=1"}}, else: {w: {formula: "=2"}},
   s: {formula: "=v*10+w"}},
 actions: {a: {action: "predict", parameters: {learningRate: "s"}}}})model",
     "d = 1\na.learningRate = 52\n"},
    {"a while whose condition fails at once leaves its target's value",
     LR"model({data: {n: {value: 3}},
 datasets: {d: {value: [[1]]}},
 preProcessor: {"while(n > 5)": {n: {formula: "=n-1"}}, s: {formula: "=n*2"}},
 actions: {a: {action: "predict", parameters: {learningRate: "s"}}}})model",
     "d = 1\na.learningRate = 6\n"},
    {"a top-level conditional entry read only by an action takes its then formula",
     LR"model({data: {c: {value: 2}},
 datasets: {d: {value: [[1]]}},
 preProcessor: {v: {"if": "c > 0", "then": "=c*7", "else": "=c*9"}},
 actions: {a: {action: "predict", parameters: {learningRate: "v"}}}})model",
     "d = 1\na.learningRate = 14\n"},
    {"a top-level conditional entry whose condition fails takes its else formula",
     LR"model({data: {c: {value: -1}},
 datasets: {d: {value: [[1]]}},
 preProcessor: {v: {"if": "c > 0", "then": "=c*7", "else": "=c*9"}},
 actions: {a: {action: "predict", parameters: {learningRate: "v"}}}})model",
     "d = 1\na.learningRate = -9\n"},
    {"a for loop over 3..4 stores elements 3 and 4",
     LR"model({data: {out: {dimensions: [4, 1], value: [1, 2, 0, 0]}},
 datasets: {d: {value: [[1]]}},
 preProcessor: {"for(i in 3..4)": {"out[i]": {formula: "=i*10"}},
   total: {formula: "=out[1]+out[2]*100+out[3]*1000+out[4]*10000"}},
 actions: {a: {action: "predict", parameters: {learningRate: "total"}}}})model",
     "d = 1\na.learningRate = 430201\n"},
    {"an evaluation bound to a data object that does not export records error 164",
     LR"model({dataSources: {src: {type: "csv", connection: "in.csv", direction: "import"}},
 datasets: {d: {value: [[1]]}},
 actions: {a: {action: "fit",
   evaluations: [{name: "e", binding: "src"}]}}})model",
     "error 164: direction: 'export' is required in a datasource definition for saving "
     "[src] at Line4\n"},
    {"a subscript out of range is located at the formula that indexes",
     LR"model({data: {
   prices: {dimensions: [3, 1], value: [7, 8, 9]},
   horizon: {value: 4}
 },
 datasets: {d: {value: [[1]]}},
 preProcessor: {
   first: {formula: "=prices[1]"},
   third: {formula: "=prices[3]"},
   fourth: {formula: "=prices[horizon]"}
 }})model",
     "error 153: Index [ ] misused or out of range [prices] at Line9[prices[horizon]]\n"},
    {"a compile error shows the formula as written",
     LR"model({data: {x: {value: 1}},
 datasets: {d: {value: [[1]]}},
 preProcessor: {y: {formula: "=missing+1"}}})model",
     "error 14: Unrecognized or uninitialized name [missing] at Line3[missing+1]\n"},
};

TEST(ModelRun, PrintsWhatReachesTheHostOrTheLocatedError) {
  // A mismatch does not end the loop, so one run reports each case that differs.
  for (const RunCase& c : kRunCases) {
    SCOPED_TRACE(c.what);
    // A new stream for each case keeps one model's lines out of the next comparison.
    std::ostringstream out;
    kelvo::host::runModel(nullptr, c.model, out);
    // An error in a model is expected as text in the stream, so success and error cases share this
    // one comparison.
    EXPECT_EQ(out.str(), c.printed);
  }
}

}  // namespace
