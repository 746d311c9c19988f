/*
 * Keeps slicer caches and slicers in two separate classes, each over a list of unique names. Add
 * returns false and drops the item when its name is taken, regardless of case: "Region" is refused
 * after "REGION".
 */
#pragma once

#include "host/pivot/named_list.h"
#include "sdk/slicers.h"

namespace host {

class SlicerCaches final : public ISlicerCaches {
 public:
  bool Add(SlicerCache cache) override { return caches_.AppendIfNew(std::move(cache)); }
  std::span<const SlicerCache> All() const override { return caches_.All(); }
  const SlicerCache* Find(WStrView name) const override { return caches_.Find(name); }

 private:
  NamedList<SlicerCache> caches_;
};

class Slicers final : public ISlicers {
 public:
  bool Add(Slicer slicer) override { return slicers_.AppendIfNew(std::move(slicer)); }
  std::span<const Slicer> All() const override { return slicers_.All(); }
  const Slicer* Find(WStrView name) const override { return slicers_.Find(name); }

 private:
  NamedList<Slicer> slicers_;
};

}  // namespace host
