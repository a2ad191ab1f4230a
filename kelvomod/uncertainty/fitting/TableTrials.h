#pragma once
// What QorSIP and QorSLURP share: the opening of a data-defined variable
// (the analysis without trials and the registration pass), the number that
// a table cell gives, and the draws that read one table element per trial,
// with the first-draw capture and the mean of a live formula's trials.

#include <cstdint>
#include <functional>

namespace kelvo {

class Context;
class FunctionCall;
class Value;
struct TrialSlot;
struct UncertainVar;

// The analysis without trials or the registration pass, when one of them
// gives the call's result (then in the call's scratch Value).
bool dataVariableSettled(FunctionCall& call, std::int32_t variableIndex, std::int32_t count,
                         const Value* args, std::int32_t distKind, std::int32_t firstProperty,
                         const wchar_t* name);

// The number of a table cell: a number-like cell its number, an error
// cell its error, a text what the workbook's or the reference namer's
// conversion makes of it (NaN when neither does), another kind #NUM!.
// False when the cell ends the call (its error value then in the scratch
// Value).
bool tableCellNumber(FunctionCall& call, const Value& cell, double& x);

// The value of the draw of trial number `trialNumber`, false when it ends
// the call.
using TableDraw = std::function<bool(std::int64_t trialNumber, double& x)>;

// One draw per trial (a number, or a trial vector of the pass's trials):
// draw j reads trial number trialIndex, else j + trialOffset. The first
// draw becomes the variable's fixed value when one is wanted; a live
// formula whose variable shows no fixed value yields the mean of its
// trials.
Value* drawTableTrials(FunctionCall& call, const TrialSlot& trial, UncertainVar* variable,
                       const TableDraw& draw);

}  // namespace kelvo
