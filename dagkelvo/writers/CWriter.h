#pragma once
// The base of the model writers. A writer collects the lines it generates in
// six line groups of 32 lines each; when a group's 32nd line is done, or on
// a flush, the group's lines go to its companion text in memory and to its
// temporary file. The thirty virtual operations are the writer's answers to
// the constructs of a model: the base answers every one with false and
// writes nothing, each writer overrides those of its target.
//
// A writer is also the formula writer of the symbolic derivative mode when
// it is attached to a Context (Context::writer): the mode names functions,
// variables, squares and powers through the writer's operations, and its
// length guard moves an over-long text into a temporary of the generated
// code (toTemporary).
//
// Temporary files: the folder given, or, with none, a private directory
// that the writer makes (mode 0700) and removes with itself. A file is
// created by the writer's first flush of it, exclusively and with mode
// 0600, never through a symbolic link; a file of that name that the writer
// did not create makes the flush fail and is left alone. A created file
// stays open for later flushes; resetFiles and the destructor close and
// delete the files this writer created, and only those.

#include "kelvomod/derivatives/FormulaTextWriter.h"
#include "kelvomod/runtime/ContextAttachments.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
class Context;
class Value;
}  // namespace kelvo

class CWriter : public kelvo::AttachedWriter, public kelvo::FormulaTextWriter {
 public:
  static constexpr std::size_t kTemporaryFileCount = 8;
  static constexpr std::size_t kGroupLines = 32;
  static constexpr std::size_t kLineLimit = 32767;
  static constexpr std::size_t kFolderLimit = 255;

  // The line groups.
  enum Group { dimGroup, iniGroup, expGroup, fcnGroup, srcGroup, setGroup, kGroupCount };
  // The temporary files and their companion texts.
  enum File { dimFile, iniFile, expFile, fcnFile, objIniFile, objExpFile, srcFile, setFile };

  // A square matrix, entry (i, j) counted from 0; entries beyond its rows
  // or columns count as 0.
  using Matrix = std::vector<std::vector<double>>;
  // The derivative of a row as expression texts, one per column.
  using GradientTexts = std::vector<std::wstring>;

  // The file names are folder + "/" + "~tmpDim.txt" ... "~tmpSet.txt". A
  // folder longer than 255 characters is refused: the writer then has no
  // files and every flush fails (the companion texts still fill).
  CWriter(kelvo::Context* context, const std::string& folder, std::int32_t typeCode,
          std::int32_t dialect);
  ~CWriter() override;
  CWriter(const CWriter&) = delete;
  CWriter& operator=(const CWriter&) = delete;

  // Line primitives: each answers false only when a flush failed.
  bool writeDimLine(std::wstring_view text, std::int32_t indent = 0);
  bool writeIniLine(std::wstring_view text, std::int32_t indent = 0);
  bool writeExpLine(std::wstring_view text, std::int32_t indent = 0);
  bool writeSetLine(std::wstring_view text, std::int32_t indent = 0);
  bool writeSrcLine(std::wstring_view text, std::int32_t indent = 0);
  bool appendDim(std::wstring_view text);
  bool appendExp(std::wstring_view text);
  bool appendSet(std::wstring_view text);
  bool appendSrc(std::wstring_view text);

  bool flushGroup(Group group);
  // Set, Src, Dim, Ini, Exp, Fcn; false when any of them failed.
  bool flushAll();
  // Deletes the temporary files this writer created and empties the eight
  // companion texts.
  virtual void resetFiles();

  // While set, Ini and Exp lines go to the ObjIni and ObjExp file and text.
  void setObjectiveMode(bool on) { objectiveMode_ = on; }
  bool objectiveMode() const { return objectiveMode_; }

  // The companion text of a file: every line flushed to it since the last
  // resetFiles, each followed by a line feed.
  std::wstring text(File file) const;
  const std::string& temporaryFileName(std::size_t i) const { return fileNames_[i]; }
  const std::string& folder() const { return folder_; }
  std::int32_t typeCode() const { return typeCode_; }
  std::int32_t dialect() const { return dialect_; }
  const std::wstring& functionLibrary() const { return functionLibrary_; }

  // The symbolic derivative mode's length guard: the text becomes a
  // temporary of the generated code; a writer without temporaries leaves it.
  void shorten(std::wstring& text) override;

  // The thirty operations, in slot order.
  virtual bool operatorSymbol(std::int32_t code, std::wstring& out);
  bool functionName(std::int32_t code, std::wstring_view name, std::wstring& out) override;
  virtual bool indexSuffix(std::wstring& out, std::int32_t row, std::int32_t column);
  virtual bool typeName(std::int32_t code, std::wstring& out);
  virtual bool relationText(std::int32_t code, std::wstring& out);
  virtual bool setFunctionLibrary();
  virtual bool declareVariable(std::wstring_view name, std::int32_t type, std::int32_t rows,
                               std::int32_t columns);
  virtual bool initText(std::wstring_view name, std::wstring_view text, std::int32_t element);
  virtual bool initNumber(std::wstring_view name, double number, std::int32_t element);
  virtual bool initValue(std::wstring_view name, const kelvo::Value& value);
  virtual bool newTemporary(std::wstring& name);
  virtual bool writeSection(std::wstring_view text, bool ownLine, bool comment);
  virtual bool toTemporary(std::wstring& expression);
  virtual bool beginLoop(std::wstring_view variable, std::int32_t first, std::int32_t last);
  virtual bool endLoop();
  virtual bool writeIf(std::wstring_view target, std::int32_t count, const kelvo::Value* arguments,
                       std::int32_t indent);
  virtual bool assignCell(std::wstring_view name, const kelvo::Value& value, std::int32_t rows,
                          std::int32_t columns);
  virtual bool copyCells(std::wstring_view target, std::wstring_view source, bool targetRange,
                         bool sourceRange, std::int32_t targetRow, std::int32_t targetColumn,
                         std::int32_t sourceRow, std::int32_t sourceColumn, bool relative);
  virtual bool writeRowValue(std::wstring_view expression, std::int32_t row, bool subtract,
                             double constant);
  bool squareText(const std::wstring& expression, std::wstring& out) override;
  bool powerText(const std::wstring& base, const std::wstring& exponent,
                 std::wstring& out) override;
  bool variableText(std::wstring& out, std::int32_t number) override;
  // A null gradient counts as zero in every entry.
  virtual bool writeCoefficients(std::int32_t count, const GradientTexts* gradient,
                                 std::int32_t row, std::int32_t stride, bool subtract);
  // coefficients[i - 1] is the coefficient of column i (missing ones are
  // 0); a null matrix means no quadratic part.
  virtual bool writeLinearRow(std::int32_t row, std::wstring_view name, std::int32_t count,
                              double constant, const std::vector<double>& coefficients,
                              const Matrix* quadratic, std::int32_t relation, double rhs);
  virtual bool writeRowHeader(std::int32_t row, std::wstring_view name, std::int32_t relation,
                              std::int32_t rowClass);
  virtual bool writeColumnBounds(std::int32_t column, std::wstring_view name, std::int32_t type,
                                 double lower, double upper);
  virtual bool writeColumnName(std::int32_t column);
  virtual bool writeRowsSection(bool maximize);
  // table[i][0] is row i's right-hand side, table[i][k] the coefficient of
  // its k-th column.
  virtual bool writeColumnsSection(std::int32_t columnCount, std::int32_t rowCount,
                                   const Matrix& table);
  virtual bool writeQuadraticSection(std::int32_t row, std::int32_t columnCount,
                                     const Matrix& matrix);

 protected:
  bool writeLine(Group group, std::wstring_view text, std::int32_t indent);
  bool append(Group group, std::wstring_view text);

  kelvo::Context* context_;  // not owned
  std::uint32_t temporaryCounter_ = 0;
  std::wstring functionLibrary_;

 private:
  // The group's lines 0 to current, already in UTF-8: each line before the
  // current one ends with a line feed, the current one does not yet.
  struct LineGroup {
    std::string bytes;
    std::size_t current = 0;       // the current line's index
    std::size_t currentChars = 0;  // the current line's length in characters
  };

  bool moveOn(Group group);
  File fileOf(Group group) const;
  void appendToText(File file, std::string_view bytes);
  bool writeToFile(File file, std::string_view bytes);
  void closeAndDelete(File file);

  bool objectiveMode_ = false;
  std::array<LineGroup, kGroupCount> groups_;
  // The companion texts, held as UTF-8 (the bytes a flush appends are the
  // bytes it writes to the file) in blocks that double up to a megabyte, so
  // that a long text is never copied to grow. A flush's bytes stay in one
  // block.
  static constexpr std::size_t kFirstTextBlock = 4096;
  static constexpr std::size_t kLargestTextBlock = std::size_t{1} << 20;
  std::array<std::vector<std::string>, kTemporaryFileCount> texts_;
  std::array<std::string, kTemporaryFileCount> fileNames_;
  std::array<int, kTemporaryFileCount> descriptors_;  // -1 until the writer created the file
  std::string folder_;
  bool privateFolder_ = false;  // made by this writer, removed with it
  std::int32_t typeCode_;
  std::int32_t dialect_;
};

// Four blanks per level.
std::wstring indentText(std::int32_t indent);
// "%g" of a number.
std::wstring numberText(double x);
// The text with a to z in upper case.
std::wstring upperAsciiText(std::wstring_view text);
