#pragma once
// What the runtime operators ask of the run beyond their operands: the
// conversion of a text operand by the workbook model or the reference
// namer, the alternate-evaluation flags under which texts count as zero,
// and the cancellation gate of the degree analysis.

namespace kelvo {

class Context;
class Symbol;
class Value;

// Which converter turned a text operand into a value.
enum class TextConverter { none, workbookModel, referenceNamer };

// Converts the text operand (expected type 5, automatic, with the cell
// location of the current Symbol) into out, which is cleared and bound to
// the operand's context first: by the context's workbook model when it has
// one, else by its reference namer. none when neither converts it.
TextConverter convertTextOperand(const Value& operand, Value& out, const Symbol* current);

// The comparisons' alternate-evaluation flag: the reference namer's byte
// when the context has a namer, else the workbook model's flag of the
// current Symbol's sheet.
bool textsCountAsZero(Context& context, const Symbol* current);

// The workbook model's alternate-evaluation flag of the current Symbol's
// sheet; false without a workbook model or without a current cell.
bool sheetFlagSet(Context& context, const Symbol* current);

// Open when the current formula's entry in the formula table is not flagged
// 0x800 and every dimension of the model's dimension set is active.
bool cancellationGateOpen(Context& context);

}  // namespace kelvo
