#pragma once
// An owned object that is made on its first use, so that an owner made
// often (a context per formula) pays for it only when it is used. It reads
// like the owning pointer it stands for: `owner.object->member`, `reset()`.

#include <memory>

namespace kelvo {

template <class T>
class MadeOnFirstUse {
 public:
  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }
  T& get() const {
    if (!object_) object_ = std::make_unique<T>();
    return *object_;
  }
  // Whether the object has been made (and not reset since).
  bool made() const { return object_ != nullptr; }
  void reset() { object_.reset(); }

 private:
  mutable std::unique_ptr<T> object_;
};

}  // namespace kelvo
