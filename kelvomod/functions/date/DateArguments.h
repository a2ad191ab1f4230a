#pragma once
// The argument frame of the date and time functions: the analysis openings
// of their one-, two- and three-argument forms, and the conversion of
// date, count and method arguments. A text is converted with the expected
// type (date, number or boolean) by the context's workbook model when it
// has one, else (or when the model refuses it) by its reference namer,
// with the current Symbol's cell location.

#include "kelvomod/functions/frame/FunctionCall.h"

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// The analysis kinds and an error argument of a one-argument function:
// true when the call's result is in the scratch Value.
bool openDateArgument(const Value& x, const wchar_t* name);
// The same for two arguments: an error argument (the first before the
// second), then the analysis kinds of either.
bool openTwoDateArguments(const Value& x, const Value& y, const wchar_t* name);
// The three-argument form of DATE, DATEDIF and TIME: the analysis kinds
// joined pairwise (the first two, then the third), dimension lists and
// dependency sets merged.
bool openThreeDateArguments(const Value& x, const Value& y, const Value& z, const wchar_t* name);

// The context's workbook model version (appVersion); without a workbook
// model the newest return types are admitted, as the name table does.
bool admitsNewerReturnTypes(Context* context);

// Reads an argument of kinds 0 to 4 as its number, a text by conversion
// with the given expected type; false for any other kind or a text that
// does not convert.
bool readDateValue(const Value& v, FunctionCall& call, double& out);
bool readCountValue(const Value& v, FunctionCall& call, double& out);
bool readMethodValue(const Value& v, FunctionCall& call, double& out);
// A text converted by the workbook model and then by the reference namer,
// whose result replaces the model's (DATEVALUE and TIMEVALUE): false when
// either fails or the context has neither.
bool convertDateTextStrictly(const Value& text, FunctionCall& call, double& out);

// A serial read as a whole number within 0 to 2958465 (-364 and up with
// allowBefore1900); false otherwise.
bool wholeSerialInRange(double x, int& serial, bool allowBefore1900 = false);

}  // namespace kelvo
