#include "platform/pellum/Utf8TextList.h"

#include "platform/pellum/Utf8.h"

namespace Vexaro {

Utf8TextList::Utf8TextList(const StringVector& texts) {
  ends_.reserve(texts.size());
  for (const WString& text : texts) push_back(toUtf8(text));
}

}  // namespace Vexaro
