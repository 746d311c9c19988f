/*
 * Writes a recorded change to an exporter by visiting its variants, one exporter call for each
 * plain change. A group becomes a bracketed sequence: its head opens it, its members follow in
 * order, and the matching End call closes it. Replay throws any failure that the visitor returns.
 */
#include "host/revision/replay.h"

namespace host {
namespace {

struct Replayer {
  HRESULT operator()(const CellChange& change) const { return out.WriteCellChange(change); }
  HRESULT operator()(const FormatChange& change) const { return out.WriteFormatChange(change); }
  HRESULT operator()(const SheetInsertion& change) const { return out.WriteInsertSheet(change); }
  HRESULT operator()(const SheetRename& change) const { return out.WriteRenameSheet(change); }
  HRESULT operator()(const NameChange& change) const { return out.WriteDefinedName(change); }
  HRESULT operator()(const NoteChange& change) const { return out.WriteNote(change); }
  HRESULT operator()(const CustomViewChange& change) const { return out.WriteUserView(change); }
  HRESULT operator()(const Conflict& conflict) const { return out.WriteConflict(conflict); }
  HRESULT operator()(const AutoFormatChange& change) const { return out.WriteAutoFormat(change); }
  HRESULT operator()(const UndoInfo& undo) const { return out.WriteUndo(undo); }
  HRESULT operator()(const CellMove& move) const { return out.BeginMove(move); }
  HRESULT operator()(const InsertDelete& change) const { return out.BeginInsertDelete(change); }
  // SingleChange is a variant itself, so it takes a second visit to reach the overload for its
  // content.
  HRESULT operator()(const SingleChange& change) const { return std::visit(*this, change); }

  HRESULT operator()(const ChangeGroup& group) const {
    // The head has to come first, as it opens the bracket that the members go into. A failure here
    // or in a member throws at once, so the End call is then not made.
    ThrowIfFailed(std::visit(*this, group.head));
    for (const auto& member : group.members) ThrowIfFailed(std::visit(*this, member));
    return std::holds_alternative<CellMove>(group.head) ? out.EndMove() : out.EndInsertDelete();
  }

  IChangesExporter& out;
};

}  // namespace

void Replay(const Change& change, IChangesExporter& exporter) {
  ThrowIfFailed(std::visit(Replayer{exporter}, change));
}

}  // namespace host
