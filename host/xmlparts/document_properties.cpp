/*
 * Stores the built-in properties in a map by id and each custom property as one packed run of
 * bytes, and replays both to a content handler. AppendItem writes the packed form and Unpacked
 * reads it back, so the two must agree on the order and size of every field. Loading may happen in
 * any order, since Replay always gives the summary first and then the custom properties as they
 * were loaded.
 */
#include "host/xmlparts/document_properties.h"

#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>

namespace host {
namespace {

// Drops the fraction, so 12.7 gives 12, and caps at the largest i32, because converting a double
// beyond it is undefined. A negative number or a NaN fails the comparison and gives 0.
i32 WholeMinutes(double minutes) {
  return minutes > 0 ? static_cast<i32>(std::min<double>(minutes, std::numeric_limits<i32>::max()))
                     : 0;
}

// A property's bytes never leave the book, so they hold its values in the machine's own order.

template <class T>
void Append(Bytes& out, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  const auto* bytes = reinterpret_cast<const u8*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

// Copies the bytes out, since a value may start at any address in the packed run, and moves `in`
// past them. `in` must hold at least a whole T.
template <class T>
T Take(ByteView& in) {
  T value;
  std::memcpy(&value, in.data(), sizeof value);
  in = in.subspan(sizeof value);
  return value;
}

/// A run of elements: its length, then them.
template <class Run>
void AppendRun(Bytes& out, const Run& run) {
  Append(out, static_cast<u32>(run.size()));
  const auto* bytes = reinterpret_cast<const u8*>(run.data());
  out.insert(out.end(), bytes, bytes + run.size() * sizeof(run[0]));
}

template <class Run>
Run TakeRun(ByteView& in) {
  const u32 size = Take<u32>(in);
  Run run(size, {});
  const size_t length = size * sizeof(run[0]);
  std::memcpy(run.data(), in.data(), length);
  in = in.subspan(length);
  return run;
}

// Writes the id, one byte for the index of the value's type, then the value. A text of two
// characters is the u32 2 and the characters; an empty value adds nothing after its index.
void AppendItem(Bytes& out, PropertyId id, const PropertyValue& value) {
  Append(out, id);
  Append(out, static_cast<u8>(value.index()));
  std::visit(
      [&](const auto& held) {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, WStr> || std::is_same_v<T, Bytes>) {
          AppendRun(out, held);
        } else if constexpr (!std::is_same_v<T, std::monostate>) {
          Append(out, held);
        }
      },
      value);
}

/// The value of the type that `index` gives, as PropertyValue numbers its types.
template <size_t... Index>
PropertyValue TakeValue(ByteView& in, size_t index, std::index_sequence<Index...>) {
  PropertyValue value;
  // The index is known only at run time, so the fold below compares it with each alternative and
  // runs the one that matches. For monostate nothing is read.
  const auto take = [&]<size_t I>() {
    using T = std::variant_alternative_t<I, PropertyValue>;
    if constexpr (std::is_same_v<T, WStr> || std::is_same_v<T, Bytes>) {
      value = TakeRun<T>(in);
    } else if constexpr (!std::is_same_v<T, std::monostate>) {
      value = Take<T>(in);
    }
  };
  ((index == Index ? take.template operator()<Index>() : void()), ...);
  return value;
}

KAttributes Unpacked(ByteView in) {
  KAttributes attributes;
  while (!in.empty()) {
    const auto id = Take<PropertyId>(in);
    const auto index = Take<u8>(in);
    attributes.Add(
        id, TakeValue(in, index, std::make_index_sequence<std::variant_size_v<PropertyValue>>()));
  }
  return attributes;
}

}  // namespace

void DocumentProperties::LoadBuiltinProperties(const KAttributes& attributes) {
  for (const auto& item : attributes.Items()) summary_[item.id] = item.value;
  // Must follow the loop, which has just stored the same property as a double: here 90.5 is
  // replaced by the i32 90.
  if (const auto* minutes = attributes.FindAs<double>(PropertyId::TotalTime)) {
    summary_[PropertyId::TotalTime] = WholeMinutes(*minutes);
  }
}

void DocumentProperties::LoadCustomProperty(const KAttributes& attributes) {
  Bytes property;
  for (const auto& item : attributes.Items()) AppendItem(property, item.id, item.value);
  // A property without a link gets an empty one, so each replayed custom property has this
  // attribute.
  if (!attributes.Find(PropertyId::LinkTarget))
    AppendItem(property, PropertyId::LinkTarget, WStr());
  // Appending piece by piece leaves spare room, which would be held once for each property.
  property.shrink_to_fit();
  custom_.push_back(std::move(property));
}

void DocumentProperties::Replay(IKContentHandler& handler) const {
  KAttributes summary;
  for (const auto& [id, value] : summary_) summary.Add(id, value);
  handler.BeginElement(PropertyId::Summary);
  handler.StartElement(summary);
  for (const auto& property : custom_) {
    handler.BeginElement(PropertyId::CustomProperty);
    handler.StartElement(Unpacked(property));
  }
}

}  // namespace host
