#pragma once
// Whether a reusable model fits the stage that invokes it.

#include <string>

namespace DAG::Kelvo {

// A, the reusable model's interface document, and B, the stage's model
// text, each from its first "{": "inputParameters" and "datasources" must
// name the same members on both sides, and every "outputResults" member of
// B must be one of A's ("comment" members do not count). A section missing
// on both sides passes, on one side fails. Never throws: a text without "{"
// or that is not JSON makes it false.
bool interfacesCompatible(const std::wstring& reusableInterface, const std::wstring& stageModel);

}  // namespace DAG::Kelvo
