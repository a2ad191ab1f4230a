#pragma once
// A named list of texts.

#include "platform/pellum/NamedList.h"

namespace Vexaro {

class StringVector : public NamedList<StringVector, WString> {
 public:
  using NamedList::NamedList;
};

}  // namespace Vexaro
