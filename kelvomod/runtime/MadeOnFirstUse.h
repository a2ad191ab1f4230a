#pragma once
// An owned object that is made on its first use, so that an owner made
// often (a context per formula) pays for it only when it is used. It reads
// like the owning pointer it stands for: `owner.object->member`, `reset()`.
// With an Owner type the object is made from the owner it was bound to
// (`T(owner)`), else by its default constructor; the owner-bound kind also
// reads as a pointer in a test (`if (owner.object)`) and takes an object
// made by the caller. The object is deleted with the deleter of the place
// that made it (LayerOwned), so that its owner need not know its class.

#include "kelvomod/runtime/LayerOwned.h"

#include <memory>
#include <type_traits>

namespace kelvo {

template <class T, class Owner = void>
class MadeOnFirstUse {
  static constexpr bool kBound = !std::is_void_v<Owner>;

 public:
  MadeOnFirstUse() requires(!kBound) = default;
  template <class O = Owner>
    requires(kBound)
  explicit MadeOnFirstUse(O& owner) : owner_(&owner) {}

  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }
  T& get() const {
    if (!object_) {
      if constexpr (kBound) {
        object_ = std::make_unique<T>(*owner_);
        released_ = false;
      } else {
        object_ = std::make_unique<T>();
      }
    }
    return *object_;
  }
  // Whether the object has been made (and not reset since).
  bool made() const { return static_cast<bool>(object_); }
  void reset() {
    object_.reset();
    if constexpr (kBound) released_ = true;
  }
  // Whether there is an object to use: one made, or one still to be made
  // on first use; false after reset() until the next use or assignment, as
  // for a pointer that was reset.
  explicit operator bool() const requires(kBound) { return !released_; }
  // Takes the object made by the caller (null: as reset()).
  MadeOnFirstUse& operator=(std::unique_ptr<T> object) requires(kBound) {
    object_ = std::move(object);
    released_ = !object_;
    return *this;
  }

 private:
  struct NoOwner {};
  struct NoFlag {};
  [[no_unique_address]] std::conditional_t<kBound, Owner*, NoOwner> owner_{};
  mutable LayerOwned<T> object_;
  [[no_unique_address]] mutable std::conditional_t<kBound, bool, NoFlag> released_{};
};

}  // namespace kelvo
