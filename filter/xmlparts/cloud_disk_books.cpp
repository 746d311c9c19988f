/*
 * Carries the cloud file ids of linked workbooks between the package and the host's external
 * books. On reading, an entry's target is looked up among the imported links in several spellings,
 * and a match attaches the file id and disk name to that book. On writing, the saved links tell
 * which books need an entry, and the host supplies the ids. Both directions depend on the external
 * links having been handled first.
 */
#include "filter/xmlparts/cloud_disk_books.h"

#include <algorithm>

#include "filter/core/import_context.h"
#include "filter/core/virtual_path.h"
#include "filter/core/windows_path.h"
#include "filter/drawing/xml_element.h"
#include "filter/reader/imported_links.h"
#include "filter/writer/saved_links.h"
#include "filter/writer/writer_env.h"
#include "filter/xmlparts/data_store_item.h"
#include "filter/xmlparts/xml_part.h"
#include "platform/text.h"
#include "sdk/external_books.h"
#include "sdk/package_parts.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

constexpr std::string_view kUri = SUITE_URI("/yq/2019/netdiskSupbooks");

constexpr WStrView kEscapeForm = u"_xHHHH_";
// The positions come from the pattern itself: the first H is at 2 and the last at 5, so there are
// 5 + 1 - 2 = 4 digits in an escape of 7 units.
constexpr size_t kFirstDigit = kEscapeForm.find(u'H');
constexpr size_t kDigitCount = kEscapeForm.rfind(u'H') + 1 - kFirstDigit;

/// The code unit of the escape that `text` begins with, if it does.
std::optional<char16_t> EscapedUnit(WStrView text) {
  constexpr WStrView kHexDigits = u"0123456789abcdefABCDEF";
  // The length test comes first because the closing underscore is read by index further down.
  if (text.size() < kEscapeForm.size() || !text.starts_with(kEscapeForm.substr(0, kFirstDigit))) {
    return std::nullopt;
  }
  const auto digits = text.substr(kFirstDigit, kDigitCount);
  if (text[kEscapeForm.size() - 1] != kEscapeForm.back() ||
      digits.find_first_not_of(kHexDigits) != WStr::npos) {
    return std::nullopt;
  }
  // Four hex digits have been confirmed, so there is a number to dereference, and it is at most
  // FFFF, which fits one code unit.
  return static_cast<char16_t>(*ParseInt(digits, 16));
}

WStr DecodeXmlCharEscapes(WStrView text) {
  WStr decoded;
  while (!text.empty()) {
    const auto unit = EscapedUnit(text);
    // An empty optional also differs from u'\0', so an ordinary character is appended as it is.
    // Only an escape of zero adds nothing. For example, "_x0041_b" becomes "Ab", and "_x0000_b"
    // becomes "b".
    if (unit != u'\0') decoded += unit.value_or(text.front());
    text.remove_prefix(unit ? kEscapeForm.size() : 1);
  }
  return decoded;
}

class KNetdiskSupbooksHandler final : public KChildCollector {
 public:
  explicit KNetdiskSupbooksHandler(KXlsbImportContext& context)
      : KChildCollector({kUri, "NetdiskSupbook"}), context_(context) {}

 private:
  void AddElementAttr(XmlElement element) override {
    const auto number = FindBook(element.TextAttr("Target"));
    const auto id = element.Attr("FileId");
    const auto diskName = element.Attr("NetdiskName");
    // An entry is used whole or not at all; a book never gets an id without its disk name.
    if (!number || !id || !diskName) return;
    context_.Book().Get<IExternalBooks>().SetCloudFile(*number, {*id, *diskName});
  }

  /// The item and the link may spell one target in different ways.
  std::optional<i32> FindBook(const WStr& target) const {
    const auto drive = SplitPath(target).drive;
    // A drive alone is not enough: "C:\a.xlsx" is absolute, but "C:a.xlsx" depends on a current
    // folder and gets no file prefix.
    const bool isAbsolute = target.starts_with(kNetworkPrefix) ||
                            (!drive.empty() && target.substr(drive.size(), 1) == u"\\");
    const WStr spellings[] = {
        target,
        isAbsolute ? u"file:///" + target : target,
        ReplaceAll(target, u"\\", u"/"),
        DecodeEncodedBookPath(DecodeXmlCharEscapes(target), context_.FilePath()),
    };
    const auto& books = context_.Links().booksByTarget;
    // The spellings are tried in order and the first match wins, so the target as it stands takes
    // precedence over its converted forms.
    for (const auto& spelling : spellings) {
      if (const auto found = books.find(spelling); found != books.end()) return found->second;
    }
    return std::nullopt;
  }

  KXlsbImportContext& context_;
};

}  // namespace

void ReadNetdiskSupbooks(OpenXmlPart& item, KXlsbImportContext& context) {
  KNetdiskSupbooksHandler handler(context);
  item.Read(handler);
}

void WriteNetdiskSupbooks(const KXlsbWriterEnv& env) {
  const auto& books = env.Links().cloudDiskBooks;
  if (books.empty()) return;
  auto& part = env.GetWorkbookPart().AddCustomXmlPart();
  WriteXmlPart(part, u"NetdiskSupbooks", [&](KXmlWriter& out) {
    out.DeclareNamespace({}, kUri);
    for (const auto& book : books) {
      const auto& file = env.Book().Get<IExternalBooks>().At(book.number).cloudFile;
      WriteElement(
          out, u"NetdiskSupbook",
          {{u"Target", book.target}, {u"FileId", file.id}, {u"NetdiskName", file.diskName}});
    }
  });
  WriteDataStoreItem(part, item_id::kCloudDiskBooks, {kUri});
}

}  // namespace xlsb
