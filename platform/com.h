// Counted objects: the base interface, the smart pointer and the one implementation of the count.
#pragma once

#include <atomic>
#include <concepts>
#include <utility>

#include "platform/guid.h"
#include "platform/result.h"

class IUnknown {
 public:
  static constexpr GUID kIid = "00000000-0000-0000-C000-000000000046"_guid;

  /// Stores the interface with a new reference, or stores null and returns E_NOINTERFACE.
  virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
  virtual u32 AddRef() = 0;
  virtual u32 Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

/// Holds one reference.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  ComPtr(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.object_) {}
  ComPtr(ComPtr&& other) noexcept : object_(other.Detach()) {}
  template <class U>
  requires std::convertible_to<U*, T*> ComPtr(ComPtr<U> other) : object_(other.Detach()) {}
  ~ComPtr() {
    if (object_) object_->Release();
  }

  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  /// Takes over a reference that the caller holds.
  static ComPtr Adopt(T* object) {
    ComPtr result;
    result.object_ = object;
    return result;
  }

  /// Hands the reference to the caller.
  [[nodiscard]] T* Detach() { return std::exchange(object_, nullptr); }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

/// Null when `object` is null or lacks the interface.
template <class Interface>
ComPtr<Interface> Query(IUnknown* object) {
  void* found = nullptr;
  if (!object || Failed(object->QueryInterface(Interface::kIid, &found))) return nullptr;
  return ComPtr<Interface>::Adopt(static_cast<Interface*>(found));
}

/// The base of a counted class, which answers QueryInterface for the interfaces listed.
template <class First, class... Others>
class Implements : public First, public Others... {
 public:
  HRESULT QueryInterface(const GUID& iid, void** out) override {
    *out = iid == IUnknown::kIid || iid == First::kIid ? static_cast<First*>(this) : nullptr;
    ((*out = iid == Others::kIid ? static_cast<Others*>(this) : *out), ...);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  u32 AddRef() override = 0;
  u32 Release() override = 0;
};

/// The count of live counted objects; each returns the new value.
i32 ModuleLockInc();
i32 ModuleLockDec();
i32 ModuleLockCount();

namespace com_detail {

/// Completes a counted class with its count. The last reference may go on any thread.
template <class T>
class Counted final : public T {
 public:
  template <class... Arguments>
  explicit Counted(Arguments&&... arguments) : T(std::forward<Arguments>(arguments)...) {
    ModuleLockInc();
  }

  u32 AddRef() override { return ++count_; }

  u32 Release() override {
    const u32 left = --count_;
    if (left == 0) {
      count_ = kDying;
      ModuleLockDec();
      delete this;
    }
    return left;
  }

 private:
  // So that references taken and dropped while the object dies cannot destroy it again.
  static constexpr u32 kDying = 0x7FFFFFFF;

  std::atomic<u32> count_{1};
};

}  // namespace com_detail

template <class T, class... Arguments>
ComPtr<T> MakeCom(Arguments&&... arguments) {
  return ComPtr<T>::Adopt(new com_detail::Counted<T>(std::forward<Arguments>(arguments)...));
}
