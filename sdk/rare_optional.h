#pragma once

#include <atomic>
#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

/// An optional member that few of its owners have, held apart so that it costs the others no more
/// than a pointer: a sheet may hold a hundred thousand notes, and a note has none of them. It reads
/// like std::optional, and a copy is deep.
template <class T>
class RareOptional;

/// A value, and not another optional, that makes a T.
template <class U, class T>
concept HoldableAs =
    std::constructible_from<T, U&&> && !std::same_as<std::remove_cvref_t<U>, RareOptional<T>> &&
    !std::same_as<std::remove_cvref_t<U>, std::optional<T>> &&
    !std::same_as<std::remove_cvref_t<U>, std::nullopt_t>;

template <class T>
class RareOptional {
 public:
  RareOptional() = default;
  RareOptional(std::nullopt_t) {}
  template <class U = T>
  requires HoldableAs<U, T> RareOptional(U&& value)
      : value_(std::make_unique<T>(std::forward<U>(value))) {}
  RareOptional(std::optional<T> value)
      : value_(value ? std::make_unique<T>(std::move(*value)) : nullptr) {}
  RareOptional(const RareOptional& other) : value_(CopyOf(other)) {}
  RareOptional(RareOptional&&) noexcept = default;
  ~RareOptional() = default;

  RareOptional& operator=(const RareOptional& other) {
    if (this != &other) value_ = CopyOf(other);
    return *this;
  }
  RareOptional& operator=(RareOptional&&) noexcept = default;
  RareOptional& operator=(std::nullopt_t) {
    value_.reset();
    return *this;
  }
  template <class U = T>
  requires HoldableAs<U, T> RareOptional& operator=(U&& value) {
    value_ = std::make_unique<T>(std::forward<U>(value));
    return *this;
  }
  RareOptional& operator=(std::optional<T> value) {
    value_ = value ? std::make_unique<T>(std::move(*value)) : nullptr;
    return *this;
  }

  template <class... Args>
  T& emplace(Args&&... args) {
    value_ = std::make_unique<T>(std::forward<Args>(args)...);
    return *value_;
  }
  void reset() { value_.reset(); }

  bool has_value() const { return value_ != nullptr; }
  explicit operator bool() const { return has_value(); }

  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return value_.get(); }
  const T* operator->() const { return value_.get(); }

  T& value() {
    if (!value_) throw std::bad_optional_access();
    return *value_;
  }
  const T& value() const {
    if (!value_) throw std::bad_optional_access();
    return *value_;
  }

  template <class U>
  T value_or(U&& otherwise) const {
    return value_ ? *value_ : static_cast<T>(std::forward<U>(otherwise));
  }

  friend bool operator==(const RareOptional& held, std::nullopt_t) { return !held; }
  friend bool operator==(const RareOptional& a,
                         const RareOptional& b) requires std::equality_comparable<T> {
    return a && b ? *a == *b : a.has_value() == b.has_value();
  }

 private:
  static std::unique_ptr<T> CopyOf(const RareOptional& other) {
    return other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
  }

  std::unique_ptr<T> value_;
};

/// A value held apart, so that a variant of a few large kinds among many small ones costs the
/// small ones no more than a pointer. It always holds a T, but once moved from, when it may only
/// be destroyed or given another; a copy is deep.
template <class T>
class Boxed {
 public:
  Boxed() : value_(std::make_unique<T>()) {}
  Boxed(T value) : value_(std::make_unique<T>(std::move(value))) {}
  Boxed(const Boxed& other) : value_(std::make_unique<T>(*other)) {}
  Boxed(Boxed&&) noexcept = default;
  ~Boxed() = default;

  Boxed& operator=(const Boxed& other) {
    if (this != &other) value_ = std::make_unique<T>(*other);
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;

  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return value_.get(); }
  const T* operator->() const { return value_.get(); }

 private:
  std::unique_ptr<T> value_;
};

/// A value that most of its owners leave at its default, or share with many others: a sheet may
/// hold a hundred thousand notes, all in one font and with no graphic. It costs an owner that keeps
/// the default no more than a pointer, and owners that were given the same one hold it once. It
/// reads like a pointer to a const T; `Edit` gives a T of this owner's own to change.
template <class T>
class SharedValue;

/// A value, and not another shared one, that makes a T.
template <class U, class T>
concept SharableAs =
    std::constructible_from<T, U&&> && !std::same_as<std::remove_cvref_t<U>, SharedValue<T>>;

template <class T>
class SharedValue {
 public:
  SharedValue() = default;
  template <class U = T>
  requires SharableAs<U, T> SharedValue(U&& value) : held_(new Held{std::forward<U>(value)}) {}
  SharedValue(const SharedValue& other) : held_(other.held_) {
    if (held_) held_->owners.fetch_add(1, std::memory_order_relaxed);
  }
  SharedValue(SharedValue&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
  ~SharedValue() { Release(); }

  SharedValue& operator=(SharedValue other) noexcept {
    std::swap(held_, other.held_);
    return *this;
  }

  const T& operator*() const { return held_ ? held_->value : Default(); }
  const T* operator->() const { return &**this; }
  operator const T&() const { return **this; }

  /// Copies the value first where another owner shares it.
  T& Edit() {
    if (!held_ || held_->owners.load(std::memory_order_acquire) > 1) *this = SharedValue(**this);
    return held_->value;
  }

  friend bool operator==(const SharedValue& a,
                         const SharedValue& b) requires std::equality_comparable<T> {
    return a.held_ == b.held_ || *a == *b;
  }
  friend bool operator==(const SharedValue& a, const T& b) requires std::equality_comparable<T> {
    return *a == b;
  }

 private:
  // The count is beside the value, so that an owner holds one pointer.
  struct Held {
    T value;
    std::atomic<size_t> owners = 1;
  };

  static const T& Default() {
    static const T value{};
    return value;
  }

  void Release() {
    if (held_ && held_->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) delete held_;
  }

  Held* held_ = nullptr;
};
