#pragma once
// The degree map: the payload of kind 20. For each decision variable it
// holds the class of a value's dependence on it (0 none, 1 linear,
// 2 quadratic, 3 smooth nonlinear, 4 and 5 non-smooth, 6 unknown). The
// dense form keeps one class per variable (positions 1..count); the sparse
// form, chosen per thread by the context's sparse-analysis flag, keeps only
// the variables with a class.

#include "kelvomod/runtime/ValuePayload.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace kelvo {

// The degree classes, ordered: combining two classes takes the larger.
namespace degree {
inline constexpr std::int32_t none = 0;
inline constexpr std::int32_t linear = 1;
inline constexpr std::int32_t quadratic = 2;
inline constexpr std::int32_t smooth = 3;
inline constexpr std::int32_t nonSmooth = 4;
inline constexpr std::int32_t nonSmoothInteger = 5;
inline constexpr std::int32_t unknown = 6;
}  // namespace degree

class DegreeMapValue : public ValuePayload {
 public:
  // An empty map bound to the context, then sized for n variables.
  explicit DegreeMapValue(Context* context, std::int32_t n = 0);

  // Makes the map hold n variables in the form the calling thread uses. A
  // dense array whose capacity suffices is kept with its entries; new dense
  // entries start at 0. Error 2 when no array can be had: count and
  // capacity become 0 and the result is false.
  bool resize(std::int32_t n, Context* context) override;
  // Sets the class of variable i (1..count; others are ignored in the dense
  // form, which the sparse callers fill themselves) and raises the
  // context's degree record of i to it.
  void setDegree(std::int32_t i, std::int32_t degreeClass);
  // The decision variable v itself: class 1 at v and 0 elsewhere, the
  // degree record of v raised to 1; the sparse form holds the single entry.
  void seedLinearCoefficients(std::int32_t v);
  // The class of variable i; 0 beyond the map.
  std::int32_t degreeOf(std::int32_t i) const;
  // Sized like source, then a copy of its classes.
  void assign(const DegreeMapValue& source);
  // Frees the dense array, count and capacity 0, map emptied.
  void release() override;
  // Every class 0 (dense positions 1..count, or the map emptied).
  void clearClasses();

  bool isSparse() const { return sparseForm; }
  std::int32_t size() const override { return count; }
  void copyInto(Value& target) const override;

  std::int32_t count = 0;
  std::int32_t capacity = 0;
  std::unique_ptr<std::int32_t[]> degrees;  // capacity + 1 classes, 1-based; null when sparse
  std::unordered_map<std::int32_t, std::int32_t> sparse;
  bool sparseForm = false;
  Context* context = nullptr;  // not owned
};

// Whether the calling thread of the context keeps its degree maps sparse.
bool threadUsesSparseDegrees(const Context* context);

}  // namespace kelvo
