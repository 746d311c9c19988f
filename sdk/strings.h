// The texts of cells. The book holds each distinct one once.
#pragma once

#include "sdk/format.h"
#include "sdk/service.h"

/// Counted from 0 without gaps.
using StringId = u32;

/// From its first character to the next run, a text is in this font.
struct TextRun {
  u16 start = 0;
  FontId font = 0;

  bool operator==(const TextRun&) const = default;
};

struct RichText {
  WStr text;
  /// Before the first run, and when there is none, a text is in its cell's font.
  std::vector<TextRun> runs;

  bool operator==(const RichText&) const = default;
};

class IStrings : public Service<BookService::Strings> {
 public:
  /// Equal texts with equal runs get one id.
  virtual StringId Identify(RichText text) = 0;

  /// Valid for the life of the book. Throws E_INVALIDARG for an id that was not given out.
  virtual const RichText& String(StringId id) const = 0;

  /// Makes room for `count` more texts, so that a list of known length is taken in without the
  /// table growing on the way. Only a hint: more may come, or fewer.
  virtual void Reserve(size_t count) = 0;
};
