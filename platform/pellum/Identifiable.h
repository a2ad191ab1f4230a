#pragma once
// Something that carries a name: frames, frame lists and text lists.

#include "platform/pellum/WString.h"

namespace Vexaro {

class Identifiable {
 public:
  const WString& getName() const { return name_; }
  void setName(const WString& name) { name_ = name; }

 private:
  WString name_;
};

}  // namespace Vexaro
