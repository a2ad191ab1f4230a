#include "platform/brennix/problem/CJSONCalculator.h"

#include "platform/brennix/solvers/NotSupported.h"

namespace Corvane::DAG {

void CJSONCalculator::Execute(const std::wstring&, const std::wstring&) {
  throwNotSupported(L"Executing a calculation model");
}

void CJSONCalculator::Calculate() { throwNotSupported(L"Calculation"); }

void CJSONCalculator::SaveExternalResults() {
  throwNotSupported(L"Saving a calculation's external results");
}

void CJSONCalculator::SaveResults(const std::wstring&) {
  throwNotSupported(L"Saving a calculation's results");
}

}  // namespace Corvane::DAG
