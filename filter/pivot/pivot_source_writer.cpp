/*
 * Writes the block that says where a pivot cache gets its data. WritePivotSource hands the variant
 * to a visitor, whose matching overload opens the block through Begin and writes the body. The end
 * record is written once, after the visit, so an overload must open exactly one block and leave it
 * open. Worksheet sources and consolidation sets share WriteReference, which appends to a record
 * that its caller has begun and will end.
 */
#include "filter/pivot/pivot_source_writer.h"

#include "filter/core/biff12/counted_list.h"
#include "filter/core/biff12/record_writer.h"
#include "filter/core/link_targets.h"
#include "filter/pivot/pivot_cache_layout.h"
#include "filter/writer/saved_links.h"
#include "filter/writer/writer_env.h"

namespace xlsb {
namespace {

using namespace cache_source;

/// Stands for a source that is neither a range nor a name.
constexpr WStrView kUnknownName = u"#NAME?";

class KPivotSourceWriter {
 public:
  KPivotSourceWriter(KXlsbWriterEnv& env, OpenXmlPart& part, KXlsbRecordWriter& out)
      : env_(env), part_(part), out_(out) {}

  // An absent source is written as a default worksheet source, so the block still has a body.
  void operator()(std::monostate) { (*this)(PivotWorksheetSource{}); }
  void operator()(PivotScenarioSource) { Begin(Type::Scenario); }

  void operator()(PivotConnectionSource source) {
    const auto id = env_.Links().ConnectionIdOf(source.connection);
    // An id of 0 means that there is no connection to refer to. The test comes before Begin, so
    // that the fallback does not open a second block.
    if (id == 0) return (*this)(std::monostate{});
    Begin(Type::Connection, id);
  }

  void operator()(const PivotWorksheetSource& source) {
    Begin(Type::Worksheet);
    out_.BeginRecord(BrtBeginPCDSRange);
    WriteReference(source);
    out_.EndRecord();
    out_.WriteEmptyRecord(BrtEndPCDSRange);
  }

  void operator()(const PivotConsolidationSource& source) {
    Begin(Type::Consolidation);
    out_.BeginRecord(BrtBeginPCDSConsol).U16(kAutomaticPage.If(source.automaticPage)).EndRecord();
    WriteCountedList(out_, BrtBeginPCDSCPages, BrtEndPCDSCPages, source.pages,
                     [this](const auto& page) { WritePage(page); });
    // The count and the end record are written even when there are no sets.
    out_.BeginRecord(BrtBeginPCDSCSets).U32(source.sets.size()).EndRecord();
    for (const auto& set : source.sets) WriteSet(set);
    out_.WriteEmptyRecord(BrtEndPCDSCSets);
    out_.WriteEmptyRecord(BrtEndPCDSConsol);
  }

 private:
  void Begin(Type type, u32 connectionId = 0) {
    out_.BeginRecord(BrtBeginPCDSource).U32(type).U32(connectionId).EndRecord();
  }

  void WritePage(const std::vector<WStr>& items) {
    out_.BeginRecord(BrtBeginPCDSCPage).U32(items.size()).EndRecord();
    for (const auto& item : items) {
      out_.BeginRecord(BrtBeginPCDSCPItem).WriteXLWideString(item).EndRecord();
      out_.WriteEmptyRecord(BrtEndPCDSCPItem);
    }
    out_.WriteEmptyRecord(BrtEndPCDSCPage);
  }

  void WriteSet(const PivotConsolidationSet& set) {
    out_.BeginRecord(BrtBeginPCDSCSet);
    for (const auto item : set.pageItems) out_.I32(item);
    WriteReference(set.data);
    out_.EndRecord();
    out_.WriteEmptyRecord(BrtEndPCDSCSet);
  }

  // The two flag fields come first and tell which later fields exist, so they are built from the
  // same conditions as the writes below. For a range on a named sheet with no book path, kHasSheet
  // is set, kIsName and kHasRelationshipId are not, and the sheet name and the range follow.
  void WriteReference(const PivotWorksheetSource& source) {
    const auto reference = SplitPivotSourceAddress(source.address);
    const bool hasSheet = !reference.sheetName.empty();
    const bool external = !reference.bookPath.empty();
    out_.U16(KeepUnowned(source.flagsAsRead, kOwnedReferenceFlags, kIsName.If(!reference.range)))
        .U8(KeepUnowned(source.stringFlagsAsRead, kOwnedStringFlags,
                        kHasSheet.If(hasSheet) | kHasRelationshipId.If(external)));
    if (hasSheet) out_.WriteXLWideString(reference.sheetName);
    // This adds a relationship to part_ and writes its id in place of the path.
    if (external) {
      out_.WriteXLWideString(AddExternalLinkPathRelationship(
          part_, {reference.bookPath, source.anchor}, env_.Paths().documentName));
    }
    if (reference.range) {
      out_.Rfx(*reference.range);
    } else {
      out_.WriteXLWideString(reference.name.empty() ? kUnknownName : reference.name);
    }
  }

  KXlsbWriterEnv& env_;
  OpenXmlPart& part_;
  KXlsbRecordWriter& out_;
};

}  // namespace

void WritePivotSource(KXlsbWriterEnv& env, OpenXmlPart& part, KXlsbRecordWriter& out,
                      const PivotSource& source) {
  std::visit(KPivotSourceWriter(env, part, out), source);
  out.WriteEmptyRecord(BrtEndPCDSource);
}

}  // namespace xlsb
