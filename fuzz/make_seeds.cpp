// make_seeds OUT FILE...: turns workbooks into first inputs, in a folder of OUT for each fuzzer.

#include <algorithm>
#include <filesystem>

#include "fuzz/support/container_password.h"
#include "fuzz/support/formula_input.h"
#include "host/crypto/agile_encryption.h"
#include "sdk/crypto.h"
#include "tests/support/rich_workbook.h"
#include "tests/support/temp_folder.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Small inputs run many times as often as large ones, and reach as far.
constexpr size_t kLargestSeed = 48 * 1024;
constexpr std::ptrdiff_t kMostCellRecords = 60;
constexpr size_t kImageHeaderSize = 64;

/// A large part of these kinds is only carried along, and a workbook opens without it.
bool IsBallast(const ZipEntries::value_type& entry) {
  constexpr size_t kSmallPart = 1024;
  constexpr std::string_view kKinds[] = {"xl/theme/", "xl/printerSettings/", "xl/calcChain",
                                         "docProps/thumbnail"};
  return entry.second.size() > kSmallPart &&
         std::ranges::any_of(kKinds, [&](auto kind) { return entry.first.starts_with(kind); });
}

class Seeds {
 public:
  explicit Seeds(fs::path folder) : folder_(std::move(folder)) {}

  void AddFile(const Bytes& file) const {
    if (StgIsStorage(*CreateMemoryStream(file))) return Add("container", file);
    // What is damaged beyond the reach of the mutators makes no seed.
    std::ignore = ResultOf([&] { AddPackage(Unzip(file)); });
  }

  /// With a single round of hashing, so that most of the time is not spent on the password.
  void AddQuickContainer() const {
    const auto encrypted = host::AgileEncrypt(*CreateMemoryStream(BytesOf("plain")), kPassword, 1);
    const auto storage = StgCreateDocfile();
    WriteAll(*storage->CreateStream(kEncryptionInfoName),
             Record().U16(4).U16(4).U32(0x40).Raw(encrypted.info).body);
    WriteAll(*storage->CreateStream(kEncryptedPackageName), encrypted.package);
    storage->CreateStorage(kDataSpacesName)->CreateStream(u"Version");
    const auto file = CreateMemoryStream();
    WriteCompoundFile(*storage, *file);
    Add("container", ReadAll(*file));
  }

 private:
  void AddPackage(ZipEntries entries) const {
    std::erase_if(entries, IsBallast);
    bool hasDrawing = false;
    for (auto& [name, content] : entries) {
      hasDrawing |= name.starts_with("xl/drawings/") || name.starts_with("customXml/");
      if (name.starts_with("xl/media/")) content.resize(kImageHeaderSize);
      if (name.starts_with("xl/worksheets/sheet")) content = Shortened(ParseRecords(content));
    }
    const auto zip = Zip(entries, Packing::Stored);
    Add("workbook", zip);
    if (hasDrawing) Add("markup", zip);
  }

  Bytes Shortened(Records sheet) const {
    const auto types = TypesOf(sheet);
    const auto first = std::find(types.begin(), types.end(), BrtBeginSheetData) - types.begin();
    const auto last = std::find(types.begin(), types.end(), BrtEndSheetData) - types.begin();
    if (last - first > kMostCellRecords) {
      sheet.erase(sheet.begin() + first + kMostCellRecords, sheet.begin() + last);
    }
    for (const auto& cell : AllOf(sheet, BrtFmlaNum)) AddFormula(cell);
    return Serialize(sheet);
  }

  void AddFormula(const Record& cell) const {
    constexpr size_t kCellValueAndFlags = 18;
    ByteCursor fields(cell.body);
    fields.Skip(kCellValueAndFlags);
    const auto tokens = fields.Take(fields.U32());
    Add("formula", FormulaInput{0, tokens, fields.Take(fields.U32())}.Serialize());
  }

  void Add(const char* fuzzer, ByteView seed) const {
    if (seed.size() > kLargestSeed) return;
    fs::create_directories(folder_ / fuzzer);
    const auto name = std::to_string(std::hash<std::string_view>()(AsChars(seed)));
    WriteFile((folder_ / fuzzer / name).u16string(), seed);
  }

  fs::path folder_;
};

}  // namespace
}  // namespace fuzz

int main(int argc, char** argv) {
  const fuzz::Seeds seeds(argv[1]);
  seeds.AddQuickContainer();
  seeds.AddFile(test::RichWorkbook().ToZip());
  for (const std::filesystem::path file : std::span(argv, argc).subspan(2)) {
    seeds.AddFile(test::ReadFile(file.u16string()));
  }
}
