/*
 * Finds notes by cell and header pictures by place, and gives out VML shape ids so that no two
 * shapes hold the same one. Comments and ShapeIds each pair a sorted deque, for keys that arrive
 * in rising order, with a map for the others, so a lookup has to consider both. An id is a block
 * number times the block size plus a place in the block, and a block belongs to one Part.
 */
#include "host/vml/services.h"

#include <algorithm>
#include <limits>

#include "sdk/results.h"
#include "sdk/workbook.h"

namespace host {
namespace {

using drawing::AbstractShape;

// Ids are written as signed numbers.
constexpr u32 kLastBlock = std::numeric_limits<i32>::max() / IShapeIds::kBlockSize;

/// New notes share it until one is given another.
const SharedValue<XlsbFont>& DefaultCommentFont() {
  // Font heights count twentieths of a point, so 9 points are 9 * 20 = 180.
  constexpr u16 kNinePoints = 180;
  static const SharedValue<XlsbFont> font =
      XlsbFont{.height = kNinePoints, .color = XlsbColor::Automatic(), .name = u"Tahoma"};
  return font;
}

}  // namespace

AbstractShape* Comments::Find(CellAddress cell) const {
  const auto placed = std::ranges::lower_bound(inOrder_, cell, {}, &Placed::cell);
  if (placed != inOrder_.end() && placed->cell == cell) return placed->note;
  const auto found = outOfOrder_.find(cell);
  return found == outOfOrder_.end() ? nullptr : found->second;
}

AbstractShape& Comments::FindOrCreate(CellAddress cell) {
  if (!cell.IsOnGrid()) Throw(E_INVALIDARG);
  if (auto* existing = Find(cell)) return *existing;

  auto& shape = layer_.CreateShape(drawing::ShapeKind::Comment);
  shape.comment.emplace().cell = cell;
  shape.hidden = true;
  shape.textFrame.emplace().font = DefaultCommentFont();
  // Only a cell beyond the last one may be appended, or the binary searches over inOrder_ would
  // fail. Find has already ruled out a duplicate in either index.
  if (inOrder_.empty() || inOrder_.back().cell < cell) {
    inOrder_.push_back({cell, &shape});
  } else {
    outOfOrder_.emplace(cell, &shape);
  }
  return shape;
}

void Comments::Forget(const AbstractShape& shape) {
  // Entries are compared by shape and not by cell alone, since another note may be indexed under
  // the cell that this one names now.
  const auto isNote = [&](const Placed& placed) { return placed.note == &shape; };
  if (shape.comment) {
    const auto cell = shape.comment->cell;
    const auto placed = std::ranges::lower_bound(inOrder_, cell, {}, &Placed::cell);
    if (placed != inOrder_.end() && isNote(*placed)) {
      inOrder_.erase(placed);
      return;
    }
    if (const auto found = outOfOrder_.find(cell);
        found != outOfOrder_.end() && found->second == &shape) {
      outOfOrder_.erase(found);
      return;
    }
  }
  // A note whose cell changed after it was indexed.
  if (const auto placed = std::ranges::find_if(inOrder_, isNote); placed != inOrder_.end()) {
    inOrder_.erase(placed);
    return;
  }
  std::erase_if(outOfOrder_, [&](const auto& entry) { return entry.second == &shape; });
}

const AbstractShape* HeaderFooterPictures::Picture(HeaderFooterPlace place) const {
  const auto found = byPlace_.find(place);
  return found == byPlace_.end() ? nullptr : found->second;
}

ShapeIds::Part& ShapeIds::PartOf(const drawing::ShapeTree& layer) {
  auto* sheet = layer.Sheet();
  const bool holdsComments = sheet && &layer == &sheet->Get<IComments>().Layer();
  // A sheet's notes and its drawing share one Part, and so draw on the same blocks. Pointers to a
  // Part stay valid as the unordered map grows.
  return parts_[holdsComments ? &sheet->Get<ISheetDrawing>().Layer() : &layer];
}

bool ShapeIds::TakeBlock(Part& part, u32 block) {
  if (block == 0 || block > kLastBlock) return false;
  const auto [owner, added] = blockOwners_.emplace(block, &part);
  if (added) part.blocks.push_back(block);
  // True also for a block that the part took earlier; a block of another part stays with its
  // owner.
  return owner->second == &part;
}

bool ShapeIds::TakeId(const AbstractShape& shape, u32 id) {
  const auto held = std::ranges::lower_bound(holdersInOrder_, id, {}, &Holder::id);
  if (held != holdersInOrder_.end() && held->id == id) return held->shape == &shape;
  if (held == holdersInOrder_.end()) {
    holdersInOrder_.push_back({id, &shape});
    return true;
  }
  // An id in this map lies below the last one in the deque, which only grows at its end, so no id
  // gets into both.
  return holdersOutOfOrder_.emplace(id, &shape).first->second == &shape;
}

void ShapeIds::ReserveBlock(const drawing::ShapeTree& layer, u32 block) {
  TakeBlock(PartOf(layer), block);
}

u32 ShapeIds::StartOfOpenBlock(Part& part) {
  // A free number may have been reserved already, in which case TakeBlock adds nothing and the
  // loop tries the next.
  while (part.firstOpenBlock == part.blocks.size()) {
    if (firstFreeBlock_ > kLastBlock) Throw(kLimitExceeded);
    TakeBlock(part, firstFreeBlock_++);
  }
  return part.blocks[part.firstOpenBlock] * kBlockSize;
}

u32 ShapeIds::Assign(const AbstractShape& shape, std::optional<u32> wished) {
  auto& part = PartOf(shape.Layer());
  // An empty optional compares less than any number, so a shape without a wish goes straight to
  // the loop below.
  if (wished >= kBlockSize) {
    // Macros know a control by its place in the block, so it keeps that in another block too.
    const bool ownBlock = TakeBlock(part, *wished / kBlockSize);
    const u32 id = ownBlock ? *wished : StartOfOpenBlock(part) + *wished % kBlockSize;
    if (TakeId(shape, id)) return id;
  }
  // Ids that were granted as wishes are passed over. Counting starts at place 1 in a part's first
  // block and at 0 in later ones.
  for (;; ++part.firstOpenBlock, part.nextInBlock = 0) {
    const u32 start = StartOfOpenBlock(part);
    while (part.nextInBlock < kBlockSize) {
      const u32 id = start + part.nextInBlock++;
      if (TakeId(shape, id)) return id;
    }
  }
}

}  // namespace host
