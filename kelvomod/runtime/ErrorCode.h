#pragma once
// Interpreter error codes and their messages. An ErrorCode is the index of a
// message in the message table (codes 0 to 346); a DiagnosticType names a
// model-structure warning counted beside the errors.

#include <cstdint>
#include <string>

namespace kelvo {

using ErrorCode = std::int32_t;
using DiagnosticType = std::int32_t;

// Named codes, in code order. Every part of the interpreter that records a
// code by name takes it from here, so that one code has one name.
inline constexpr ErrorCode kNoError = 0;
inline constexpr ErrorCode kErrorStoppedOnRequest = 1;  // a loop stopped at the host's request
inline constexpr ErrorCode kErrorNotEnoughMemory = 2;
inline constexpr ErrorCode kErrorHostAccess = 3;  // a host workbook's book or sheet index
inline constexpr ErrorCode kErrorInvalidToken = 4;
inline constexpr ErrorCode kErrorUnexpectedEndOfFormula = 5;
inline constexpr ErrorCode kErrorInvalidArray = 6;
inline constexpr ErrorCode kErrorInvalidNumber = 7;
inline constexpr ErrorCode kErrorInvalidFraction = 8;
inline constexpr ErrorCode kErrorInvalidExponent = 9;
inline constexpr ErrorCode kErrorTooManyDigits = 10;
inline constexpr ErrorCode kErrorRealOutOfRange = 11;
inline constexpr ErrorCode kErrorInvalidExpression = 13;
inline constexpr ErrorCode kErrorUnknownName = 14;
inline constexpr ErrorCode kErrorRangeFailure = 15;
inline constexpr ErrorCode kErrorMissingLeftParen = 16;
inline constexpr ErrorCode kErrorMissingRightParen = 17;
inline constexpr ErrorCode kErrorWrongArgumentCount = 18;
inline constexpr ErrorCode kErrorTypeMismatch = 19;
inline constexpr ErrorCode kErrorCodeSegmentOverflow = 20;
inline constexpr ErrorCode kErrorExpressionTooLong = 21;
inline constexpr ErrorCode kErrorSymbolTableFull = 22;
inline constexpr ErrorCode kErrorCircularReference = 23;
inline constexpr ErrorCode kErrorExternalWorkbook = 24;
inline constexpr ErrorCode kErrorMultiAreaRange = 25;
inline constexpr ErrorCode kErrorRuntimeStackOverflow = 27;
inline constexpr ErrorCode kErrorRuntimeStackEmpty = 28;
inline constexpr ErrorCode kErrorStringTooLong = 29;
inline constexpr ErrorCode kErrorDivisionByZero = 30;
inline constexpr ErrorCode kErrorInfeasibleArgument = 31;
inline constexpr ErrorCode kErrorKindMismatch = 32;  // "Type mismatch" of the payload kinds
inline constexpr ErrorCode kErrorInvalidOperation = 33;
inline constexpr ErrorCode kErrorInvalidInstruction = 34;  // "Invalid token" at run time
inline constexpr ErrorCode kErrorDecisionVariableCellWithFormula = 35;
inline constexpr ErrorCode kErrorDecisionVariableDefinedTwice = 36;
inline constexpr ErrorCode kErrorUnknownFunctionName = 38;
inline constexpr ErrorCode kErrorUnsupportedFunction = 39;
inline constexpr ErrorCode kErrorNonSmooth = 41;
inline constexpr ErrorCode kErrorVectorEvaluation = 42;
inline constexpr ErrorCode kErrorInvalidCorrelation = 43;  // matrix or copula position
inline constexpr ErrorCode kErrorVariableIndices = 44;
inline constexpr ErrorCode kErrorCircularNotConverging = 45;
inline constexpr ErrorCode kErrorUncertainFunctionIndex = 48;  // no output entry to refer to
inline constexpr ErrorCode kErrorDuplicateCorrelationVariable = 49;
inline constexpr ErrorCode kErrorNotYetSupported = 64;
inline constexpr ErrorCode kErrorCorrelationDependsOnVariable = 66;
inline constexpr ErrorCode kErrorDatabaseCriterionVariable = 69;
inline constexpr ErrorCode kErrorSpecialFunction = 71;  // left to a spreadsheet host
inline constexpr ErrorCode kErrorRangeOperatorUnsupported = 72;
inline constexpr ErrorCode kErrorInternal = 75;
inline constexpr ErrorCode kErrorArgumentNotReference = 77;
inline constexpr ErrorCode kErrorOutputDependsOnStatistics = 82;
inline constexpr ErrorCode kErrorIncompatibleRanges = 87;
inline constexpr ErrorCode kErrorInvalidLet = 95;
inline constexpr ErrorCode kErrorInvalidLambda = 96;
inline constexpr ErrorCode kErrorRecursion = 98;
inline constexpr ErrorCode kErrorUninitializedLetArgument = 101;
inline constexpr ErrorCode kErrorLambdaArgumentCount = 102;
inline constexpr ErrorCode kErrorTooManyCubeDimensions = 107;
inline constexpr ErrorCode kErrorTooManyCubeElements = 108;
inline constexpr ErrorCode kErrorCubeOutputInStatistics = 120;
inline constexpr ErrorCode kErrorInvalidDataSourceData = 126;
inline constexpr ErrorCode kErrorGeneralJson = 132;
inline constexpr ErrorCode kErrorMissingModel = 133;
inline constexpr ErrorCode kErrorModelTypeMismatch = 134;
inline constexpr ErrorCode kErrorUnrecognizedJsonIdentifier = 137;
inline constexpr ErrorCode kErrorInvalidJsonDataType = 138;
inline constexpr ErrorCode kErrorMissingJsonName = 139;
inline constexpr ErrorCode kErrorExpectingColon = 140;
inline constexpr ErrorCode kErrorExpectingOpenBracket = 141;
inline constexpr ErrorCode kErrorExpectingCloseBracket = 142;
inline constexpr ErrorCode kErrorIncompatibleJsonAssignment = 143;
inline constexpr ErrorCode kErrorDuplicatedJsonAssignment = 144;
inline constexpr ErrorCode kErrorJsonArrayDimensions = 146;
inline constexpr ErrorCode kErrorJsonDataArray = 147;
inline constexpr ErrorCode kErrorLessArrayElements = 149;
inline constexpr ErrorCode kErrorMoreArrayElements = 150;
inline constexpr ErrorCode kErrorJsonTypeAssignment = 151;
inline constexpr ErrorCode kErrorIndexMisused = 153;
inline constexpr ErrorCode kErrorInvalidBinding = 156;
inline constexpr ErrorCode kErrorFormulaNotAllowed = 158;
inline constexpr ErrorCode kErrorInconsistentTable = 160;
inline constexpr ErrorCode kErrorInconsistentDataSource = 161;
inline constexpr ErrorCode kErrorExportDirectionRequired = 164;
inline constexpr ErrorCode kErrorInconsistentIndexSet = 168;
inline constexpr ErrorCode kErrorIncorrectLoopDefinition = 171;
inline constexpr ErrorCode kErrorDuplicateLoopIndices = 173;
inline constexpr ErrorCode kErrorLoopInWrongSection = 174;
inline constexpr ErrorCode kErrorUnsupportedLoopNesting = 175;
inline constexpr ErrorCode kErrorOneFormulaPerAggregation = 182;
inline constexpr ErrorCode kErrorSeveralFormulas = 183;
inline constexpr ErrorCode kErrorInvalidStatement = 187;
inline constexpr ErrorCode kErrorStatementInWrongSection = 188;
inline constexpr ErrorCode kErrorIfThenElse = 189;
inline constexpr ErrorCode kErrorNeedsAssignedFormula = 190;
inline constexpr ErrorCode kErrorInputNotUnique = 193;
inline constexpr ErrorCode kErrorInputParameterBinding = 195;
inline constexpr ErrorCode kErrorUnsupportedModelSection = 196;
inline constexpr ErrorCode kErrorUndefinedDataType = 202;
inline constexpr ErrorCode kErrorValueTypeMismatch = 203;
inline constexpr ErrorCode kErrorPathMisused = 209;
inline constexpr ErrorCode kErrorCollectionIndexMisused = 210;
inline constexpr ErrorCode kErrorSelectionClause = 212;  // a comparison text naming no variable
inline constexpr ErrorCode kErrorInvalidDataSourceType = 213;
inline constexpr ErrorCode kErrorInvalidEstimatorType = 214;
inline constexpr ErrorCode kErrorInvalidAlgorithmName = 215;
inline constexpr ErrorCode kErrorTrainOrValidData = 216;
inline constexpr ErrorCode kErrorInvalidActionProperty = 217;
inline constexpr ErrorCode kErrorInvalidEnumerationValue = 218;
inline constexpr ErrorCode kErrorSelectedOrExcludedCols = 219;
inline constexpr ErrorCode kErrorInvalidEvaluationProperty = 220;
inline constexpr ErrorCode kErrorFeelPathMisused = 243;
inline constexpr ErrorCode kErrorDecisionTableArguments = 246;
inline constexpr ErrorCode kErrorBoxResultType = 252;        // a FEEL result that has no text form
inline constexpr ErrorCode kErrorFeelFormulaCreation = 254;  // a FEEL literal function cannot run
inline constexpr ErrorCode kErrorUnsupportedFeelFunction = 255;
inline constexpr ErrorCode kErrorContextComponentArray = 257;
inline constexpr ErrorCode kErrorInvalidComponentName = 258;
inline constexpr ErrorCode kErrorFeelFor = 263;
inline constexpr ErrorCode kErrorFeelSomeEvery = 264;
inline constexpr ErrorCode kErrorRangeBounds = 265;
inline constexpr ErrorCode kErrorOperandsSameType = 266;
inline constexpr ErrorCode kErrorSortFunction = 269;
inline constexpr ErrorCode kErrorBoxLanguage = 288;
inline constexpr ErrorCode kErrorTextRequired = 289;
inline constexpr ErrorCode kErrorMakeInput = 307;
inline constexpr ErrorCode kErrorFilterMisused = 318;
inline constexpr ErrorCode kErrorPartiallySupported = 320;
inline constexpr ErrorCode kErrorInvalidQorDefinition = 322;
inline constexpr ErrorCode kErrorInvalidSipPacket = 65;
inline constexpr ErrorCode kErrorCompoundDependence = 86;
inline constexpr ErrorCode kErrorMomentFit = 309;
// The dimension, cube and table-query functions.
inline constexpr ErrorCode kErrorJoinArguments = 89;
inline constexpr ErrorCode kErrorJoinClause = 90;
inline constexpr ErrorCode kErrorPivotTableUse = 103;
inline constexpr ErrorCode kErrorDimensionUse = 104;
inline constexpr ErrorCode kErrorCubeShape = 109;
inline constexpr ErrorCode kErrorCubeOverCube = 111;
inline constexpr ErrorCode kErrorReductionUse = 112;
inline constexpr ErrorCode kErrorReductionAggregation = 113;
inline constexpr ErrorCode kErrorPivotDimensionUndefined = 115;
inline constexpr ErrorCode kErrorDuplicateDimension = 118;
inline constexpr ErrorCode kErrorDimensionElements = 119;
inline constexpr ErrorCode kErrorTableCubeRecords = 121;
inline constexpr ErrorCode kErrorPivotArguments = 165;
inline constexpr ErrorCode kErrorSelectArguments = 166;
// Decision tables, boxed functions, box iterators and the data-model
// functions.
inline constexpr ErrorCode kErrorCalcValueArgument = 91;
inline constexpr ErrorCode kErrorCalcParamType = 100;
inline constexpr ErrorCode kErrorDecisionTableGeneral = 222;
inline constexpr ErrorCode kErrorOutputNotCovered = 237;
inline constexpr ErrorCode kErrorDecisionTableArrayInput = 247;
inline constexpr ErrorCode kErrorUniqueMultipleHits = 249;
inline constexpr ErrorCode kErrorAnyHitsDiffer = 250;
inline constexpr ErrorCode kErrorAggregationNotNumeric = 251;
inline constexpr ErrorCode kErrorBoxInputType = 284;
inline constexpr ErrorCode kErrorBoxFunctionGeneral = 285;
inline constexpr ErrorCode kErrorBoxArgumentCount = 286;
inline constexpr ErrorCode kErrorBoxIteratorDefinition = 292;
inline constexpr ErrorCode kErrorBoxIteratorLanguage = 293;
inline constexpr ErrorCode kErrorBoxIteratorGeneral = 296;

// Number of codes in the message table.
inline constexpr int kErrorMessageCount = 347;

// The message of a code, exactly as the table holds it (decoration, trailing
// spaces and all). Codes outside 0..346 give the empty message.
const wchar_t* errorMessage(ErrorCode code);

// The message of a code as users read it: without its decoration
// ("/*Missing (:SR12*/" becomes "Missing (") and trailing spaces.
std::wstring plainErrorMessage(ErrorCode code);

// A reported message, which starts with the code's message as the table
// holds it, with that start plain; any other message as it is.
std::wstring plainReportedMessage(ErrorCode code, const std::wstring& message);

// The warning message code of a diagnostic type (324 + type for types 1 to
// 22); 0, whose message is empty, for a type without a warning message.
ErrorCode diagnosticMessageCode(DiagnosticType type);

}  // namespace kelvo
