#include "kelvomod/engine/ResultFile.h"

#include "kelvomod/runtime/Utf8Text.h"
#include "platform/os/FileReplacement.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro::Kelvo {

void writeResultFile(ModelDescription& engine, const std::wstring& text) {
  const std::string path = Vexaro::pathBytes(engine.settings.resultFile);
  if (platform::os::replaceFileContent(path, kelvo::toUtf8(text)) == 0 ||
      engine.statusCode != StatusSuccess)
    return;
  engine.statusCode = StatusException;
  engine.statusMessage = kUnwrittenResultFileText;
}

}  // namespace Vexaro::Kelvo
