#pragma once
// A file's whole text.

#include "platform/pellum/WString.h"

namespace Vexaro::Util {

// The UTF-8 text of the file at exactly path, decoded (a leading byte-order
// mark dropped). Throws when the file cannot be read, is no regular file, is
// larger than the file limit or is not valid UTF-8.
WString readFile(const WString& path);

}  // namespace Vexaro::Util
