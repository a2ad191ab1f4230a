#include "dagkelvo/results/JsonFile.h"

#include "dagkelvo/results/JsonTextWriter.h"
#include "platform/os/FileReplacement.h"
#include "platform/pellum/Utf8.h"

namespace DAG::Kelvo {

bool writeJsonFile(const std::wstring& path, const std::function<void(JsonTextWriter&)>& write) {
  if (path.empty()) return true;
  platform::os::FileReplacement file(Vexaro::pathBytes(path));
  if (file.error() != 0) return false;
  std::string buffer;
  JsonTextWriter writer(buffer, [&file](std::string_view bytes) { return file.write(bytes); });
  write(writer);
  return writer.flush() && file.commit() == 0;
}

}  // namespace DAG::Kelvo
