/*
 * Carries the rights of users on sheets and protected ranges between the allowEditUser item and
 * each sheet's ISheetProtection. On reading, KAllowEditUserReader finds the sheet of each
 * rangeList by its tab id, stores the sheet's rights and then those of its titled ranges, which
 * depend on the sheet's master. On writing, the book is first checked for anything worth an item;
 * then each user sheet gets a rangeList, under a root that tells whether a range is hidden from
 * anyone.
 */
#include "filter/xmlparts/range_permissions.h"

#include <QSettings>
#include <algorithm>
#include <utility>

#include "filter/writer/writer_env.h"
#include "filter/xmlparts/data_store_item.h"
#include "filter/xmlparts/xml_part.h"
#include "platform/mapping.h"
#include "sdk/package_parts.h"
#include "sdk/results.h"
#include "sdk/sheet_protection.h"
#include "sdk/xml_namespaces.h"

namespace xlsb {
namespace {

constexpr std::string_view kUri = SUITE_URI("/yq/2018/main");

// Serves both directions, so reading and writing agree on the words. A word that is not listed
// here reads as Edit.
constexpr auto kPermissionWords = MakeMapping<WStrView, AccessPermission>({
    {u"invisible", AccessPermission::Invisible},
    {u"visible", AccessPermission::Visible},
    {u"edit", AccessPermission::Edit},
});

AccessPermission ParseAccessPermission(WStrView text) {
  return kPermissionWords.Forward(text).value_or(AccessPermission::Edit);
}

WStrView WordOf(AccessPermission permission) {
  return kPermissionWords.Backward(permission).value_or(u"edit");
}

/// Read once, when first needed, as the suite does: a change holds from the next process on.
bool ReadProtectionFileCompatibleSetting() {
  // The static is initialised on the first call only, and later calls return the stored result. A
  // setting that is absent converts to 0 and so counts as off.
  static const bool isOn = [] {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Zendral", "Office");
    return settings.value("6.0/yq/Application Settings/ENABLE_PROTECTION_FILE_COMPATIBLE")
               .toInt() != 0;
  }();
  return isOn;
}

SheetRights ReadSheetRights(XmlElement rangeList) {
  // Setting listed records that the item had an entry for this sheet, which makes
  // HasAllowEditUserData ask for an item on saving even without a master or ranges.
  SheetRights rights{.master = rangeList.TextAttr("master"),
                     .passwordUuid = rangeList.Attr("pwdUUID"),
                     .listed = true};
  const auto others = rangeList.Attr("otherUserPermission");
  // The permission of the others counts only beside a master attribute; without one, the default
  // of SheetRights stays.
  if (others && rangeList.Attr("master")) rights.others = ParseAccessPermission(*others);
  return rights;
}

RangeRights ReadRangeRights(XmlElement range, const WStr& master) {
  RangeRights rights{.creator = range.TextAttr("rangeCreator")};
  for (const auto user : range.Children({kUri, "userID"})) {
    rights.users.push_back({user.Text(), ParseAccessPermission(user.TextAttr("accessPermission"))});
  }
  // An explicit permission for the others marks the newer form, whose user list is taken as it
  // stands.
  if (const auto others = range.Attr("othersAccessPermission")) {
    rights.others = ParseAccessPermission(*others);
    return rights;
  }
  // The older form lists only the editors, among whom the master goes without saying.
  rights.others = rights.users.empty() ? AccessPermission::Edit : AccessPermission::Visible;
  // This must follow the choice of rights.others, which asks whether the file listed users. With
  // master M and no users, the others get Edit and M is then added; added earlier, M would turn
  // the others to Visible. The count keeps a master who is already listed from appearing twice.
  if (!master.empty() && std::ranges::count(rights.users, master, &RangeUser::id) == 0) {
    rights.users.push_back({master, AccessPermission::Edit});
  }
  return rights;
}

class KAllowEditUserReader final : public KChildCollector {
 public:
  explicit KAllowEditUserReader(IBook& book) : KChildCollector({kUri, "rangeList"}), book_(book) {}

  bool SetAttributes(XmlElement root) override {
    // Kept for AddElementAttr, which needs it when a rangeList names a sheet that the book lacks.
    hasInvisibleRanges_ = IsTrueWord(root.TextAttr("hasInvisiblePropRange"));
    return true;
  }

 private:
  void AddElementAttr(XmlElement rangeList) override {
    // A missing id becomes 0, which FindSheet rejects, so such an entry is treated like one for an
    // absent sheet.
    auto* sheet = FindSheet(rangeList.IntAttr("sheetStid").value_or(0));
    if (!sheet) {
      if (hasInvisibleRanges_ && ReadProtectionFileCompatibleSetting()) Throw(kInvisibleRanges);
      return;
    }
    auto& protection = sheet->Get<ISheetProtection>();
    // The sheet's rights go in before its ranges, since ReadRangeRights is given the master from
    // them.
    protection.SetRights(ReadSheetRights(rangeList));
    for (const auto range : rangeList.Children({kUri, "arrUserId"})) {
      // The title is the key under which the rights of a range are stored, so a range without one
      // is passed over.
      if (const auto title = range.Attr("title")) {
        protection.SetRangeRights(*title, ReadRangeRights(range, protection.Rights().master));
      }
    }
  }

  ISheet* FindSheet(i64 tabId) const {
    // Checked before the cast, which would otherwise wrap: 4294967297 would become 1 and match
    // another sheet.
    if (tabId < 1 || !std::in_range<i32>(tabId)) return nullptr;
    return book_.FindSheetByTabId(static_cast<u32>(tabId));
  }

  IBook& book_;
  bool hasInvisibleRanges_ = false;
};

bool IsCellImageListSheet(const ISheet& sheet) {
  return sheet.Name() == u"VyxReserved_CellImgList";
}

/// All but the host's own last sheet.
std::vector<const ISheet*> UserSheetsOf(const IBook& book) {
  std::vector<const ISheet*> sheets;
  for (i32 index = 0; index < book.SheetCount(); ++index) sheets.push_back(&book.Sheet(index));
  // Only the last position counts; a sheet of that name elsewhere is kept as a user's sheet.
  if (!sheets.empty() && IsCellImageListSheet(*sheets.back())) sheets.pop_back();
  return sheets;
}

/// An entry of the list counts even on the host's own sheet, which the item leaves out.
bool HasAllowEditUserData(const IBook& book) {
  for (i32 index = 0; index < book.SheetCount(); ++index) {
    const auto& sheet = book.Sheet(index);
    const auto& protection = sheet.Get<ISheetProtection>();
    if (protection.Rights().listed) return true;
    if (index == book.SheetCount() - 1 && IsCellImageListSheet(sheet)) break;
    // A protected range counts here even without rights, in which case its sheet gets a rangeList
    // with no arrUserId for that range.
    if (!protection.Rights().master.empty() || !protection.ProtectedRanges().empty()) return true;
  }
  return false;
}

bool HasInvisibleProtectedRange(const ISheet* sheet) {
  return std::ranges::any_of(
      sheet->Get<ISheetProtection>().ProtectedRanges(),
      [](const ProtectedRange& range) { return range.rights && range.rights->HidesFromAnyone(); });
}

void WriteAllowEditUserRange(KXmlWriter& out, const WStr& title, const RangeRights& rights) {
  out.WriteElement(u"arrUserId", [&] {
    out.WriteAttr(u"title", title);
    out.WriteAttr(u"rangeCreator", rights.creator);
    // Written for every range, so that the item reads back in the newer form and no master is
    // added to the users.
    out.WriteAttr(u"othersAccessPermission", WordOf(rights.others));
    for (const auto& user : rights.users) {
      out.WriteElement(u"userID", [&] {
        out.WriteAttr(u"accessPermission", WordOf(user.permission));
        out.WriteText(user.id);
      });
    }
  });
}

void WriteAllowEditUserSheet(KXmlWriter& out, const ISheet& sheet) {
  const auto& protection = sheet.Get<ISheetProtection>();
  const auto& rights = protection.Rights();
  out.WriteElement(u"rangeList", [&] {
    out.WriteAttrInt(u"sheetStid", sheet.TabId());
    out.WriteAttr(u"master", rights.master);
    // Left out when there is none, so that an absent uuid is not turned into an empty one.
    if (rights.passwordUuid) out.WriteAttr(u"pwdUUID", *rights.passwordUuid);
    out.WriteAttr(u"otherUserPermission", WordOf(rights.others));
    for (const auto& range : protection.ProtectedRanges()) {
      if (range.rights) WriteAllowEditUserRange(out, range.title, *range.rights);
    }
  });
}

}  // namespace

void ReadAllowEditUser(OpenXmlPart& item, IBook& book) {
  KAllowEditUserReader reader(book);
  item.Read(reader);
}

void WriteAllowEditUser(const KXlsbWriterEnv& env) {
  // Tested before the part is added, or a book without such data would gain an empty item.
  if (!HasAllowEditUserData(env.Book())) return;
  const auto sheets = UserSheetsOf(env.Book());
  auto& part = env.GetWorkbookPart().AddCustomXmlPart();
  WriteXmlPart(part, u"allowEditUser", [&](KXmlWriter& out) {
    out.DeclareNamespace({}, kUri);
    out.DeclareNamespace(u"s", xmlns::kSpreadsheet);
    // An attribute of the root has to be written ahead of its children, so all sheets are searched
    // before the first rangeList goes out.
    out.WriteAttrBool(u"hasInvisiblePropRange",
                      std::ranges::any_of(sheets, HasInvisibleProtectedRange));
    // Sheets without rights are written too, so after a reload each of them is marked as listed.
    for (const auto* sheet : sheets) WriteAllowEditUserSheet(out, *sheet);
  });
  WriteDataStoreItem(part, item_id::kRangePermissions, {kUri, xmlns::kSpreadsheet});
}

}  // namespace xlsb
