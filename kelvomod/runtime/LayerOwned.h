#pragma once
// An owning pointer to an object of a layer above the runtime, which the
// context holds and deletes in its teardown order without knowing the
// object's class: the deleter is taken where the object is handed over, in
// the layer that made it and so knows its class. It reads like the
// std::unique_ptr it stands for (`owner.object->member`, `reset()`,
// `owner.object = std::make_unique<Made>(...)`).

#include <cstddef>
#include <memory>
#include <utility>

namespace kelvo {

template <class T>
class LayerOwned {
 public:
  LayerOwned() = default;
  LayerOwned(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): as a null pointer
  // Takes the object, with the deleter of its own class U.
  template <class U>
  LayerOwned(std::unique_ptr<U> object)  // NOLINT(google-explicit-constructor): as a unique_ptr
      : object_(object.release()), delete_(&deleteAs<U>) {}
  LayerOwned(LayerOwned&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)), delete_(other.delete_) {}
  LayerOwned& operator=(LayerOwned&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
      delete_ = other.delete_;
    }
    return *this;
  }
  template <class U>
  LayerOwned& operator=(std::unique_ptr<U> object) {
    return *this = LayerOwned(std::move(object));
  }
  LayerOwned& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  LayerOwned(const LayerOwned&) = delete;
  LayerOwned& operator=(const LayerOwned&) = delete;
  ~LayerOwned() { reset(); }

  // Deletes the object, if any, and holds none.
  void reset() {
    if (T* object = std::exchange(object_, nullptr)) delete_(object);
  }
  // Lets go of the object without deleting it.
  T* release() { return std::exchange(object_, nullptr); }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  friend bool operator==(const LayerOwned& owned, std::nullptr_t) { return !owned.object_; }

 private:
  template <class U>
  static void deleteAs(T* object) {
    delete static_cast<U*>(object);
  }

  T* object_ = nullptr;
  void (*delete_)(T*) = nullptr;
};

}  // namespace kelvo
