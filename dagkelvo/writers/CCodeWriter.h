#pragma once
// The code writers: source code in VB, C# or C++ that evaluates a model.
// Declarations go to the Dim group, initial values to Ini, statements to
// Exp. The three languages share every algorithm and differ in their
// statement forms and name tables, which this class chooses by language.
//
// Expression texts start with a class character: "0" binds tightly (a
// name, number, call, power or temporary), "1" is a sum or difference, "2"
// any other compound; statements carry the body only.

#include "dagkelvo/writers/CWriter.h"

class CCodeWriter : public CWriter {
 public:
  enum class Language { vb, cs, cpp };

  bool operatorSymbol(std::int32_t code, std::wstring& out) override;
  bool functionName(std::int32_t code, std::wstring_view name, std::wstring& out) override;
  bool indexSuffix(std::wstring& out, std::int32_t row, std::int32_t column) override;
  bool typeName(std::int32_t code, std::wstring& out) override;
  bool relationText(std::int32_t code, std::wstring& out) override;
  bool setFunctionLibrary() override;
  bool declareVariable(std::wstring_view name, std::int32_t type, std::int32_t rows,
                       std::int32_t columns) override;
  bool initText(std::wstring_view name, std::wstring_view text, std::int32_t element) override;
  bool initNumber(std::wstring_view name, double number, std::int32_t element) override;
  bool initValue(std::wstring_view name, const kelvo::Value& value) override;
  bool newTemporary(std::wstring& name) override;
  bool toTemporary(std::wstring& expression) override;
  bool beginLoop(std::wstring_view variable, std::int32_t first, std::int32_t last) override;
  bool endLoop() override;
  bool writeIf(std::wstring_view target, std::int32_t count, const kelvo::Value* arguments,
               std::int32_t indent) override;
  bool assignCell(std::wstring_view name, const kelvo::Value& value, std::int32_t rows,
                  std::int32_t columns) override;
  bool copyCells(std::wstring_view target, std::wstring_view source, bool targetRange,
                 bool sourceRange, std::int32_t targetRow, std::int32_t targetColumn,
                 std::int32_t sourceRow, std::int32_t sourceColumn, bool relative) override;
  bool writeRowValue(std::wstring_view expression, std::int32_t row, bool subtract,
                     double constant) override;
  bool squareText(const std::wstring& expression, std::wstring& out) override;
  bool powerText(const std::wstring& base, const std::wstring& exponent,
                 std::wstring& out) override;
  bool variableText(std::wstring& out, std::int32_t number) override;
  bool writeCoefficients(std::int32_t count, const GradientTexts* gradient, std::int32_t row,
                         std::int32_t stride, bool subtract) override;

  // The source text of a value: empty and missing give "", a boolean
  // "true" or "false", an integer "%d", a number "%g", an expression its
  // body (usesLoop tells whether it uses the loop variables), an error its
  // name, a text a string literal of the language. False for other kinds.
  bool valueCodeText(const kelvo::Value& value, std::wstring& out, bool& usesLoop) const;
  // A string literal of the language holding the text exactly.
  std::wstring stringLiteral(std::wstring_view text) const;

  // The folder of the function library that C++ code refers to.
  std::wstring libraryFolder;

 protected:
  CCodeWriter(Language language, kelvo::Context* context, const std::string& folder,
              std::int32_t typeCode, std::int32_t dialect);

 private:
  // The statement: VB as it is, the others ended by ";".
  std::wstring statement(std::wstring_view text) const;
  // (a) or [a]; (a,b) or [a][b].
  std::wstring subscript(std::wstring_view a) const;
  std::wstring subscript(std::wstring_view a, std::wstring_view b) const;
  // name = value as a statement, or the language's text copy for C++ texts.
  std::wstring textAssignment(std::wstring_view target, std::wstring_view text) const;
  bool writeNumberElement(std::wstring_view name, std::int32_t row, std::int32_t column,
                          const kelvo::Value& element);

  Language language_;
};

class CWriterVB : public CCodeWriter {
 public:
  CWriterVB(kelvo::Context* context, const std::string& folder, std::int32_t typeCode,
            std::int32_t dialect)
      : CCodeWriter(Language::vb, context, folder, typeCode, dialect) {}
};

class CWriterCS : public CCodeWriter {
 public:
  CWriterCS(kelvo::Context* context, const std::string& folder, std::int32_t typeCode,
            std::int32_t dialect)
      : CCodeWriter(Language::cs, context, folder, typeCode, dialect) {}
};

class CWriterCPP : public CCodeWriter {
 public:
  CWriterCPP(kelvo::Context* context, const std::string& folder, std::int32_t typeCode,
             std::int32_t dialect)
      : CCodeWriter(Language::cpp, context, folder, typeCode, dialect) {}
};

// The text of a minus b: class "1" unless a is of class "0" and b is zero;
// a zero a is left out, a zero b too; b of class "1" is parenthesized;
// "0" when both are zero.
std::wstring subtractExpression(std::wstring_view a, std::wstring_view b);
