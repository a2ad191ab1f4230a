/*
 * Streams a JSON document to a file through a string buffer that the writer empties as it fills.
 */
#include "dagkelvo/results/JsonFile.h"

#include "dagkelvo/results/JsonTextWriter.h"
#include "platform/pellum/Utf8.h"

#include <fstream>

namespace DAG::Kelvo {

bool writeJsonFile(const std::wstring& path, const std::function<void(JsonTextWriter&)>& write) {
  // write is not called in this case.
  if (path.empty()) return true;
  std::ofstream file(Vexaro::pathBytes(path), std::ios::binary | std::ios::trunc);
  if (!file) return false;
  std::string buffer;
  JsonTextWriter writer(buffer, &file);
  write(writer);
  writer.flush();
  file.close();
  // Read after close, which can itself fail on the last bytes.
  return !file.fail();
}

}  // namespace DAG::Kelvo
