#include "kelvomod/engine/ResultFile.h"

#include "kelvomod/runtime/Utf8Text.h"
#include "platform/os/FileReplacement.h"

namespace Vexaro::Kelvo {

void writeResultFile(ModelDescription& engine, const std::wstring& text) {
  const std::string path = kelvo::toUtf8(engine.settings.resultFile);
  if (platform::os::replaceFileContent(path, kelvo::toUtf8(text)) == 0 ||
      engine.statusCode != StatusSuccess)
    return;
  engine.statusCode = StatusException;
  engine.statusMessage = kUnwrittenResultFileText;
}

}  // namespace Vexaro::Kelvo
