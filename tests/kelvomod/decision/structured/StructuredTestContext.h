#pragma once
// A context for calling the structured-model functions directly: operand
// Values of mixed cells, model dimensions, and the first recorded error.

#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "support/ResultText.h"
#include "support/RuntimeValues.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kelvo::test {

using StructuredCell = std::variant<double, std::wstring>;

class StructuredTestContext : public RuntimeValues {
 public:
  // An array of the rows (numbers and texts).
  Value& table(std::initializer_list<std::initializer_list<StructuredCell>> rows) {
    Value& v = make();
    v.makeArray(static_cast<std::int32_t>(rows.size()),
                static_cast<std::int32_t>(rows.begin()->size()));
    std::int32_t r = 0;
    for (const auto& row : rows) {
      std::int32_t c = 0;
      for (const StructuredCell& cell : row) {
        Value& e = v.array->at(r, c++);
        if (const double* x = std::get_if<double>(&cell))
          e.setNumber(*x);
        else
          e.setString(std::get<std::wstring>(cell));
      }
      ++r;
    }
    return v;
  }

  // A model dimension of count elements (numeric 1..count unless names are
  // given later).
  Dimension& dimension(const std::wstring& name, std::int32_t kind, std::int32_t count) {
    DimensionSet& set = *context.dimensions;
    auto d = std::make_unique<Dimension>(static_cast<std::int32_t>(set.all.size()) + 10, kind,
                                         count, name.c_str());
    d->setRange(1, count);
    set.all.push_back(std::move(d));
    return *set.all.back();
  }
  Dimension& namedDimension(const std::wstring& name, std::int32_t kind,
                            const std::vector<std::wstring>& elements) {
    Dimension& d = dimension(name, kind, static_cast<std::int32_t>(elements.size()));
    d.setElementNames(elements);
    return d;
  }

  ErrorCode firstError() const { return context.errorCount > 0 ? context.errorCode : kNoError; }
  void clearErrors() { context.clearError(-1); }

  // The call's arguments as one contiguous block.
  std::vector<Value>& arguments(const std::vector<const Value*>& values) {
    auto& block = blocks_.emplace_back(values.size());
    std::size_t i = 0;
    for (const Value* v : values) {
      block[i].setContext(&context);
      block[i].assign(*v);
      if (v->location) {  // assign keeps the target's own location
        block[i].location = std::make_unique<CellLocation>();
        block[i].location->assign(*v->location);
      }
      ++i;
    }
    return block;
  }

 private:
  std::deque<std::vector<Value>> blocks_;
};

}  // namespace kelvo::test
