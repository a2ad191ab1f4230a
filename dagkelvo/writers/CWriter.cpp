/*
 * Collects generated text line by line in per-group buffers and moves it in batches to memory and
 * to temporary files. The write and append calls fill a group; a full group or an explicit flush
 * passes its bytes to flushGroup, which picks the file, extends the companion text and then writes
 * to disk. Lines still in a group appear in neither place, so callers flush before they read a
 * text or a file. The remaining operations are defaults for a target that does not support them.
 */
#include "dagkelvo/writers/CWriter.h"

#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

#include "dagkelvo/writers/WriterFileNames.inc"

// A fresh directory below the system's temporary directory, readable by
// this user only; empty when none can be made.
std::string makePrivateFolder() {
  // The error-code overload reports a missing or unusable temporary directory here instead of
  // throwing.
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / "kelvo-writer-XXXXXX").string();
  // mkdtemp replaces the six X characters in the string's own buffer, so on success the pattern
  // itself holds the new directory's name.
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

std::wstring indentText(std::int32_t indent) {
  // A zero or negative indent gives an empty text; the cast comes before the multiplication, so a
  // large indent cannot overflow 32-bit arithmetic.
  return std::wstring(indent > 0 ? 4 * static_cast<std::size_t>(indent) : 0, L' ');
}

// Keeps six significant digits, so 1234567 becomes 1.23457e+06 and 0.1 stays 0.1. The decimal sign
// follows the C locale in force.
std::wstring numberText(double x) {
  wchar_t buffer[64];
  std::swprintf(buffer, 64, L"%g", x);
  return buffer;
}

// Letters outside a to z stay as they are, so the result does not depend on the locale.
std::wstring upperAsciiText(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& c : upper)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return upper;
}

CWriter::CWriter(kelvo::Context* context, const std::string& folder, std::int32_t typeCode,
                 std::int32_t dialect)
    : context_(context), folder_(folder), typeCode_(typeCode), dialect_(dialect) {
  // 0 is a valid descriptor, so -1 has to mark a file that is not open.
  descriptors_.fill(-1);
  for (LineGroup& group : groups_) group.bytes.reserve(4096);
  if (folder_.empty()) {
    folder_ = makePrivateFolder();
    privateFolder_ = !folder_.empty();
  }
  // Returning here leaves the file names empty, which writeToFile takes as failure.
  if (folder_.empty() || folder_.size() > kFolderLimit) return;
  // The names are stored by position and later looked up by File value, so the name table must
  // keep the order of that enum.
  for (std::size_t i = 0; i < kTemporaryFileCount; ++i)
    fileNames_[i] = folder_ + "/" + kWriterTemporaryFiles[i];
}

CWriter::~CWriter() {
  // The files go first because rmdir removes only an empty directory. Within a destructor this
  // call runs the base version, even if a derived class overrides resetFiles.
  resetFiles();
  if (privateFolder_) ::rmdir(folder_.c_str());
}

bool CWriter::writeDimLine(std::wstring_view text, std::int32_t indent) {
  return writeLine(dimGroup, text, indent);
}
bool CWriter::writeIniLine(std::wstring_view text, std::int32_t indent) {
  return writeLine(iniGroup, text, indent);
}
bool CWriter::writeExpLine(std::wstring_view text, std::int32_t indent) {
  return writeLine(expGroup, text, indent);
}
bool CWriter::writeSetLine(std::wstring_view text, std::int32_t indent) {
  return writeLine(setGroup, text, indent);
}
bool CWriter::writeSrcLine(std::wstring_view text, std::int32_t indent) {
  return writeLine(srcGroup, text, indent);
}
// Append leaves the line open, so several pieces can build one line; a write call then adds its
// own text to that line and ends it.
bool CWriter::appendDim(std::wstring_view text) { return append(dimGroup, text); }
bool CWriter::appendExp(std::wstring_view text) { return append(expGroup, text); }
bool CWriter::appendSet(std::wstring_view text) { return append(setGroup, text); }
bool CWriter::appendSrc(std::wstring_view text) { return append(srcGroup, text); }

bool CWriter::moveOn(Group group) {
  LineGroup& g = groups_[group];
  // At index 31 the 32nd line is done. flushGroup adds its line feed, so none is added here.
  if (g.current + 1 == kGroupLines) return flushGroup(group);
  g.bytes += '\n';
  ++g.current;
  g.currentChars = 0;
  return true;
}

bool CWriter::writeLine(Group group, std::wstring_view text, std::int32_t indent) {
  const std::size_t blanks = indent > 0 ? 4 * static_cast<std::size_t>(indent) : 0;
  // A line never grows past the limit: a text that would not fit starts
  // on a line of its own.
  bool ok = true;
  LineGroup& g = groups_[group];
  // With 32000 characters in the line, a text of 800 would make 32800, above 32767, so it moves to
  // the next line.
  if (g.currentChars > 0 && g.currentChars + blanks + text.size() > kLineLimit) ok = moveOn(group);
  g.bytes.append(blanks, ' ');
  Vexaro::appendUtf8(g.bytes, text);
  // Counts wide characters, not the UTF-8 bytes stored.
  g.currentChars += blanks + text.size();
  // moveOn stands first so that the line is ended even when the earlier move failed.
  return moveOn(group) && ok;
}

bool CWriter::append(Group group, std::wstring_view text) {
  bool ok = true;
  LineGroup& g = groups_[group];
  if (g.currentChars > 0 && g.currentChars + text.size() > kLineLimit) ok = moveOn(group);
  Vexaro::appendUtf8(g.bytes, text);
  g.currentChars += text.size();
  return ok;
}

// The objective mode is read at flush time, not when a line is written. Lines still buffered when
// the mode changes go to the new mode's file, so flush Ini and Exp before switching to keep them
// apart.
CWriter::File CWriter::fileOf(Group group) const {
  switch (group) {
    case dimGroup:
      return dimFile;
    case iniGroup:
      return objectiveMode_ ? objIniFile : iniFile;
    case expGroup:
      return objectiveMode_ ? objExpFile : expFile;
    case fcnGroup:
      return fcnFile;
    case srcGroup:
      return srcFile;
    default:
      return setFile;
  }
}

bool CWriter::flushGroup(Group group) {
  LineGroup& g = groups_[group];
  if (g.current == 0 && g.bytes.empty()) return true;
  g.bytes += '\n';
  // The lines are taken even when the file fails, so that the companion
  // text holds each line once.
  appendToText(fileOf(group), g.bytes);
  const bool written = writeToFile(fileOf(group), g.bytes);
  // The group is emptied even after a failed write, so a later flush does not repeat these lines.
  g.bytes.clear();
  g.current = 0;
  g.currentChars = 0;
  return written;
}

void CWriter::appendToText(File file, std::string_view bytes) {
  std::vector<std::string>& blocks = texts_[file];
  if (blocks.empty() || blocks.back().capacity() - blocks.back().size() < bytes.size()) {
    // If 3000 bytes sit in a first block of 4096, a flush of 2000 no longer fits and opens a block
    // of at least 8192. Growth stops at one megabyte, but a larger flush still gets a block of its
    // own size.
    const std::size_t grown = blocks.empty() ? kFirstTextBlock : 2 * blocks.back().capacity();
    blocks.emplace_back().reserve(std::max(bytes.size(), std::min(grown, kLargestTextBlock)));
  }
  blocks.back() += bytes;
}

std::wstring CWriter::text(File file) const {
  std::wstring text;
  // Blocks can be decoded one by one because a flush is never split between two, so no multi-byte
  // character crosses a boundary.
  for (const std::string& block : texts_[file]) text += kelvo::fromUtf8(block);
  return text;
}

bool CWriter::writeToFile(File file, std::string_view bytes) {
  if (fileNames_[file].empty()) return false;
  // After a failed open the descriptor stays -1, so the next flush tries again.
  if (descriptors_[file] < 0) {
    descriptors_[file] = ::open(fileNames_[file].c_str(),
                                O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                0600);
    if (descriptors_[file] < 0) return false;
  }
  std::size_t done = 0;
  // write may take only part of the bytes, so the loop continues from where it stopped; an
  // interrupted call is repeated.
  while (done < bytes.size()) {
    const ssize_t n = ::write(descriptors_[file], bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool CWriter::flushAll() {
  bool ok = true;
  for (Group group : {setGroup, srcGroup, dimGroup, iniGroup, expGroup, fcnGroup})
    ok = flushGroup(group) && ok;
  return ok;
}

void CWriter::closeAndDelete(File file) {
  // A descriptor of -1 means this writer did not create the file, so a foreign file of that name
  // is not deleted.
  if (descriptors_[file] < 0) return;
  ::close(descriptors_[file]);
  // Lets a later flush create the file anew.
  descriptors_[file] = -1;
  ::unlink(fileNames_[file].c_str());
}

// The line groups are not emptied: lines buffered before the reset go out with the next flush.
void CWriter::resetFiles() {
  for (File file : {objIniFile, objExpFile, dimFile, iniFile, expFile, fcnFile, srcFile, setFile})
    closeAndDelete(file);
  for (std::vector<std::string>& blocks : texts_) blocks.clear();
}

// The result is dropped because a refusal leaves the text unchanged, which is still a valid
// expression.
void CWriter::shorten(std::wstring& text) { toTemporary(text); }

// These defaults leave their output arguments untouched, so a caller must check the answer before
// using them.
bool CWriter::operatorSymbol(std::int32_t, std::wstring&) { return false; }
bool CWriter::functionName(std::int32_t, std::wstring_view, std::wstring&) { return false; }
bool CWriter::indexSuffix(std::wstring&, std::int32_t, std::int32_t) { return false; }
bool CWriter::typeName(std::int32_t, std::wstring&) { return false; }
bool CWriter::relationText(std::int32_t, std::wstring&) { return false; }
bool CWriter::setFunctionLibrary() { return false; }
bool CWriter::declareVariable(std::wstring_view, std::int32_t, std::int32_t, std::int32_t) {
  return false;
}
bool CWriter::initText(std::wstring_view, std::wstring_view, std::int32_t) { return false; }
bool CWriter::initNumber(std::wstring_view, double, std::int32_t) { return false; }
bool CWriter::initValue(std::wstring_view, const kelvo::Value&) { return false; }
bool CWriter::newTemporary(std::wstring&) { return false; }
bool CWriter::writeSection(std::wstring_view, bool, bool) { return false; }
bool CWriter::toTemporary(std::wstring&) { return false; }
bool CWriter::beginLoop(std::wstring_view, std::int32_t, std::int32_t) { return false; }
bool CWriter::endLoop() { return false; }
bool CWriter::writeIf(std::wstring_view, std::int32_t, const kelvo::Value*, std::int32_t) {
  return false;
}
bool CWriter::assignCell(std::wstring_view, const kelvo::Value&, std::int32_t, std::int32_t) {
  return false;
}
bool CWriter::copyCells(std::wstring_view, std::wstring_view, bool, bool, std::int32_t,
                        std::int32_t, std::int32_t, std::int32_t, bool) {
  return false;
}
bool CWriter::writeRowValue(std::wstring_view, std::int32_t, bool, double) { return false; }
bool CWriter::squareText(const std::wstring&, std::wstring&) { return false; }
bool CWriter::powerText(const std::wstring&, const std::wstring&, std::wstring&) { return false; }
bool CWriter::variableText(std::wstring&, std::int32_t) { return false; }
bool CWriter::writeCoefficients(std::int32_t, const GradientTexts*, std::int32_t, std::int32_t,
                                bool) {
  return false;
}
// CCodeWriter overrides none of the operations from here to the end, so the VB, C# and C++ writers
// answer false to them too.
bool CWriter::writeLinearRow(std::int32_t, std::wstring_view, std::int32_t, double,
                             const std::vector<double>&, const Matrix*, std::int32_t, double) {
  return false;
}
bool CWriter::writeRowHeader(std::int32_t, std::wstring_view, std::int32_t, std::int32_t) {
  return false;
}
bool CWriter::writeColumnBounds(std::int32_t, std::wstring_view, std::int32_t, double, double) {
  return false;
}
bool CWriter::writeColumnName(std::int32_t) { return false; }
bool CWriter::writeRowsSection(bool) { return false; }
bool CWriter::writeColumnsSection(std::int32_t, std::int32_t, const Matrix&) { return false; }
bool CWriter::writeQuadraticSection(std::int32_t, std::int32_t, const Matrix&) { return false; }
