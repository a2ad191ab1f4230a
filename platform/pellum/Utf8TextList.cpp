/*
 * Encodes wide texts one by one into the shared buffer and raises the error for text beyond what
 * 32-bit end offsets reach.
 */
#include "platform/pellum/Utf8TextList.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro {

Utf8TextList::Utf8TextList(const StringVector& texts) {
  ends_.reserve(texts.size());
  for (const WString& text : texts) push_back(toUtf8(text));
}

void Utf8TextList::throwTooLarge() {
  throw Exception("A text column cannot hold more than 4 GiB of text.", InvalidData);
}

}  // namespace Vexaro
