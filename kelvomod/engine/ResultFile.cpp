/*
 * Encodes the result text as UTF-8, writes it to the configured path and records a failed write as
 * the run's status unless the run had already failed.
 */
#include "kelvomod/engine/ResultFile.h"

#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/Utf8.h"

#include <fstream>

namespace Vexaro::Kelvo {
namespace {

bool writeUtf8File(const std::wstring& path, const std::wstring& text) {
  std::ofstream file(Vexaro::pathBytes(path), std::ios::binary | std::ios::trunc);
  if (!file) return false;
  const std::string bytes = kelvo::toUtf8(text);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream's buffer, so a full disk may show only here; the failure check has
  // to follow it.
  file.close();
  return !file.fail();
}

}  // namespace

void writeResultFile(ModelDescription& engine, const std::wstring& text) {
  if (writeUtf8File(engine.settings.resultFile, text) || engine.statusCode != StatusSuccess) return;
  engine.statusCode = StatusException;
  engine.statusMessage = L"Unable to write the result file.";
}

}  // namespace Vexaro::Kelvo
