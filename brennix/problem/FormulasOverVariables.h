#pragma once
// How much of a workbook's optimization the linearity analysis of one
// function has to follow: the formulas the function reads (itself among
// them, through ranges and defined names) whose values depend on a
// decision variable. Each takes at least one operation of the analysis, so
// a count above the analysis's limit refuses the function before the
// analysis runs. The formulas that are not over the variables keep their
// values wherever the variables are: a pass at another point computes
// only the others.

#include "brennix/problem/SymbolIndex.h"
#include "kelvomod/runtime/Symbol.h"

#include <cstddef>
#include <vector>

namespace Corvane::DAG {

// The formulas (symbols that define one) over the variables (the symbols
// variables holds) that each function reads, counted up to most + 1.
std::vector<std::size_t> countFormulasOverVariables(
    const std::vector<const kelvo::Symbol*>& functions, const SymbolIndex& variables,
    std::size_t most);

// Whether each of the symbols is over the variables: one of them, or
// reading one through formulas, ranges and defined names. When asked,
// overRead takes every symbol over the variables that they read,
// themselves among them, each once: what a pass at another point
// computes afresh.
std::vector<bool> symbolsOverVariables(const std::vector<const kelvo::Symbol*>& symbols,
                                       const SymbolIndex& variables,
                                       std::vector<const kelvo::Symbol*>* overRead = nullptr);

}  // namespace Corvane::DAG
