/*
 * Opens a shared workbook and prints its users, then each log of its change history with one entry
 * per change. A change is a variant, and ChangePrinter has an overload for each kind; the
 * overloads for groups and single changes visit again with the same printer, so nested changes are
 * worded like those at the top. Sheets and comments are looked up in the book while printing, so
 * it must be open and outlive the printer.
 */
#include <iostream>

#include "driver/commands.h"
#include "driver/printing.h"
#include "driver/session.h"
#include "host/revision/change_history.h"
#include "platform/date_time.h"
#include "platform/overloaded.h"
#include "platform/text.h"
#include "sdk/results.h"

namespace driver {
namespace {

// An OLE date counts days from 30 December 1899, with the time as the fraction: 1.5 is noon on the
// 31st.
std::string DateText(double date) { return ToUtf8(DateTimeToText(FromOleDate(date))); }

/// Tells a change in one line.
class ChangePrinter {
 public:
  explicit ChangePrinter(const host::Book& book) : book_(book) {}

  // Gives a text such as "Data!B2: 3 -> 4".
  std::string operator()(const CellChange& change) const {
    return Place(change, CellRange::Of(change.cell)) + ": " + Value(change.before.value) + " -> " +
           Value(change.after.value);
  }

  // One change may format several ranges; each is told with its sheet, as in "format Data!A1:B2
  // Data!D4".
  std::string operator()(const FormatChange& change) const {
    std::string text = "format";
    for (const auto& range : change.ranges) text += ' ' + Place(change, range);
    return text;
  }

  std::string operator()(const InsertDelete& change) const {
    return (change.inserts ? "insert " : "delete ") + Place(change, change.range);
  }

  // The prefix identifies one sheet, which is told with the source; the destination is a range
  // alone.
  std::string operator()(const CellMove& move) const {
    return "move " + Place(move, move.source) + " to " + Range(move.destination);
  }

  std::string operator()(const SheetInsertion& change) const {
    return "insert sheet " + Printable(change.name);
  }

  std::string operator()(const SheetRename& change) const {
    return "rename sheet " + Printable(change.oldName) + " to " + Printable(change.newName);
  }

  std::string operator()(const NameChange& change) const {
    return "name " + Printable(change.name) + ": " + Formula(change.before.formula) + " -> " +
           Formula(change.after.formula);
  }

  std::string operator()(const NoteChange& change) const {
    // The change holds only the GUID of the comment. The text is looked up in the history, and
    // left out when none is found there.
    const auto* comment = book_.Get<host::ChangeHistory>().FindCommentText(change.guid);
    return (change.action == NoteAction::Deleted ? "delete note " : "note ") +
           Place(change, CellRange::Of(change.cell)) +
           (comment ? ": " + Printable(comment->text) : "");
  }

  std::string operator()(const CustomViewChange& change) const {
    return (change.added ? "add view " : "delete view ") + ToUtf8(GuidToText(change.view));
  }

  std::string operator()(const AutoFormatChange& change) const {
    return "automatic format " + Place(change, change.range);
  }

  std::string operator()(const Conflict&) const { return "conflict"; }
  // A single change is a variant itself, so it takes a second visit to reach the overload for its
  // kind.
  std::string operator()(const SingleChange& change) const { return std::visit(*this, change); }

  /// What the group carries follows on lines of its own.
  std::string operator()(const host::ChangeGroup& group) const {
    auto text = std::visit(*this, group.head);
    for (const auto& member : group.members) {
      // Members of a group that are not single changes are passed over.
      if (const auto* change = std::get_if<SingleChange>(&member))
        text += "\n    " + (*this)(*change);
    }
    return text;
  }

 private:
  // A range that is not valid has no address to print, so it becomes "?".
  std::string Range(const CellRange& range) const {
    return range.IsValid() ? RangeText(book_, range) : "?";
  }

  template <class Change>
  std::string Place(const Change& change, const CellRange& range) const {
    // The change names its sheet by tab id, not by index. A sheet that the book does not have
    // gives "?", as in "?!B2".
    const auto* sheet = book_.FindSheetByTabId(change.prefix.sheetId);
    return (sheet ? Printable(sheet->Name()) : "?") + '!' + Range(range);
  }

  // Without tokens there is no formula, as on one side of a name that was added or deleted.
  std::string Formula(TokenSpan tokens) const {
    return tokens.empty() ? "(none)" : '=' + FormulaText(book_, tokens);
  }

  std::string Value(const RevisionValue& value) const {
    // Strings are quoted, so the text "12" differs from the number 12. The generic last lambda
    // takes only what no other matches, since an exact match that is not a template is preferred.
    const Overloaded text{
        [](std::monostate) -> std::string { return "(blank)"; },
        [](const WStr& string) { return '"' + Printable(string) + '"'; },
        [this](ErrorCode code) { return ValueText(book_, ErrorValue{code}); },
        [this](const TokenVector& tokens) { return Formula(tokens); },
        [this](const auto& constant) { return ValueText(book_, constant); },
    };
    return std::visit(text, value);
  }

  const host::Book& book_;
};

void PrintLog(const host::Book& book, const host::RevisionLog& log) {
  std::cout << "Saved " << DateText(log.header.date) << " by " << Printable(log.header.userName)
            << ' ' << ToUtf8(GuidToText(log.header.guid)) << '\n';
  for (const auto& change : log.changes) {
    const auto& prefix = host::PrefixOf(change);
    std::cout << "  ";
    // An id of 0 is taken as no number, and the reviewed mark is then left out with it.
    if (prefix.id != 0) std::cout << '#' << prefix.id << (prefix.reviewed ? " (reviewed) " : " ");
    std::cout << std::visit(ChangePrinter(book), change) << '\n';
  }
}

void PrintHistory(const Arguments& arguments) {
  const auto& file = arguments[0];
  Session session;
  session.Open(file);
  const auto& history = session.Book().Get<host::ChangeHistory>();
  session.Request(file, [&] {
    // Thrown inside the request, so that the code becomes a Failure with the file name and the
    // cause from its table.
    if (!history.IsKept()) Throw(kRevisionHeadersMissing);
  });
  for (const auto& user : history.Users()) {
    std::cout << "Open since " << DateText(user.date) << " by " << Printable(user.name) << '\n';
  }
  for (const auto& log : history.Logs()) PrintLog(session.Book(), log);
}

}  // namespace

const Command kHistory{"history",
                       "Print the users and the changes of a shared workbook",
                       {{"FILE", "The workbook"}},
                       PrintHistory};

}  // namespace driver
