#include "dagkelvo/results/ElementNames.h"

#include "brennix/problem/CJSONCalculator.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace DAG::Kelvo {
namespace {

// An element named by the address form its model parameters set.
struct AddressedElement {
  Corvane::CModelParamCollection& parameters;
  bool failOnLong = false;
  std::wstring get_Name() const {
    const double form = parameters[L"LongAddress"].get_Value();
    if (failOnLong && form == 4) throw std::runtime_error("no long address");
    return form == 0 ? L"Profit" : form == 1 ? L"B2" : form == 2 ? L"$B$2" : L"Model!$B$2";
  }
};

TEST(ElementNames, EveryAddressFormOnceAndTheSettingRestored) {
  Corvane::CModelParamCollection parameters;
  parameters[L"LongAddress"].set_Value(2);
  AddressedElement element{parameters};
  EXPECT_EQ(collectElementNames(parameters, element),
            (NameSet{L"Profit", L"B2", L"$B$2", L"Model!$B$2"}));
  EXPECT_EQ(parameters[L"LongAddress"].get_Value(), 2);
  element.failOnLong = true;
  EXPECT_THROW(collectElementNames(parameters, element), std::runtime_error);
  EXPECT_EQ(parameters[L"LongAddress"].get_Value(), 2);

  const Corvane::DAG::CDAGObservation observation(
      L"total", Corvane::DAG::CDAGObservation::Kind::number, 1, L"");
  // An observation has its one name under every setting: its calculation's
  // document names it without asking the others.
  EXPECT_EQ(collectElementNames(parameters, observation), (NameSet{L"total"}));
}

}  // namespace
}  // namespace DAG::Kelvo
