#pragma once
// The kind numbers of a Value: which of its fields carry the datum.

#include <cstdint>

namespace kelvo {

using ValueKind = std::int32_t;

namespace kind {
inline constexpr ValueKind empty = 0;                  // no value; also the state after release
inline constexpr ValueKind missing = 1;                // an omitted optional argument
inline constexpr ValueKind boolean = 2;                // number 0 or 1
inline constexpr ValueKind integer = 3;                // held as a double
inline constexpr ValueKind number = 4;
// 5 to 23: payload kinds of the derivative, interval and analysis modes.
inline constexpr ValueKind trialVector = 5;            // VectorValue
inline constexpr ValueKind dimArray = 6;               // DimArrayValue
inline constexpr ValueKind gradient = 7;               // GradientValue
inline constexpr ValueKind adjointNode = 8;            // AdjointNodeValue
inline constexpr ValueKind mixedHessian = 9;           // MixedHessianValue
inline constexpr ValueKind hessian = 10;               // HessianValue
inline constexpr ValueKind intervalGradient = 11;      // IntervalGradientValue
inline constexpr ValueKind intervalAdjointNode = 12;   // IntervalAdjointNodeValue
inline constexpr ValueKind intervalMixedHessian = 13;  // IntervalMixedHessianValue
inline constexpr ValueKind intervalHessian = 14;       // IntervalHessianValue
inline constexpr ValueKind interval = 15;              // Interval
inline constexpr ValueKind intervalGraphNode = 16;     // IntervalGraphNodeValue
inline constexpr ValueKind affineForm = 17;            // AffineFormValue
inline constexpr ValueKind dimensionList = 18;         // DimensionListValue
inline constexpr ValueKind linearityNode = 19;         // LinearityNodeValue
inline constexpr ValueKind degreeMap = 20;             // DegreeMapValue
inline constexpr ValueKind dependencySet = 21;         // DependencySetValue
inline constexpr ValueKind symbolicText = 22;          // SymbolicText
inline constexpr ValueKind graphNode = 23;             // GraphNodeValue
inline constexpr ValueKind error = 24;                 // number holds an ErrorValueCode
inline constexpr ValueKind text = 25;
inline constexpr ValueKind array = 27;                 // ValueArray; also a FEEL list
inline constexpr ValueKind valueVector = 29;           // CVarVec
inline constexpr ValueKind feelDate = 34;
inline constexpr ValueKind feelTime = 35;
inline constexpr ValueKind feelDateTime = 36;
inline constexpr ValueKind feelYearsMonths = 37;
inline constexpr ValueKind feelDaysTime = 38;
inline constexpr ValueKind feelNull = 39;              // carries nothing
inline constexpr ValueKind feelRange = 40;             // FeelRange
// Not a kind of a Value: the compiler's code for an unknown type.
inline constexpr ValueKind unknownType = 33;
}  // namespace kind

// The scalar kinds whose datum is the number itself: empty, missing
// argument, boolean, integer and number.
constexpr bool isScalarNumberKind(ValueKind k) { return k >= kind::empty && k <= kind::number; }

// The FEEL date, time, date-time and the two duration kinds (34 to 38),
// whose datum is a day serial, a day fraction or a count.
constexpr bool isFeelTemporalKind(ValueKind k) {
  return k >= kind::feelDate && k <= kind::feelDaysTime;
}

// Kinds whose datum is an owned payload object.
constexpr bool isPayloadKind(ValueKind k) {
  return (k >= kind::trialVector && k <= kind::graphNode) || k == kind::valueVector ||
         k == kind::feelRange;
}

}  // namespace kelvo
