/*
 * Turns a result code into the cause that a Failure puts after the file name. CauseOf first takes
 * the two codes whose wording depends on something else: E_FAIL on the activity, kTempFileFailed
 * on the temporary folder. The rest are looked up in kCauses, and a code without a row is told in
 * hexadecimal, so that the user can still quote it.
 */
#include "driver/failure.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "driver/printing.h"
#include "platform/text.h"
#include "sdk/results.h"

namespace driver {
namespace {

// Searched from the top, so the first row with the code wins. E_FAIL and kTempFileFailed need no
// row, since CauseOf answers them before it gets here.
constexpr std::pair<HRESULT, const char*> kCauses[] = {
    {kCancelled, "cancelled"},
    {STG_E_FILENOTFOUND, "no such file"},
    {STG_E_PATHNOTFOUND, "no such folder"},
    {STG_E_ACCESSDENIED, "access denied, or not a regular file"},
    {STG_E_READFAULT, "the file cannot be read"},
    {STG_E_SEEKERROR, "the file cannot be read out of order"},
    {STG_E_WRITEFAULT, "the file cannot be written"},
    {STG_E_MEDIUMFULL, "the disk is full"},
    {STG_E_INVALIDHEADER, "a compound file in it is damaged"},
    {STG_E_DOCFILECORRUPT, "the file is damaged (its compound file cannot be read)"},
    {kWorkbookPartMissing, "not an .xlsb workbook"},
    {kDamagedPart, "the workbook is damaged"},
    {kLimitExceeded, "the workbook asks for more memory or work than is reasonable"},
    {kInvisibleRanges, "the workbook has ranges that must be hidden, which is not supported"},
    {kRevisionHeadersMissing, "the workbook has no change history"},
    {kUsernamesMissing, "the workbook has no list of users"},
    {kPasswordRequired, "the file is encrypted; give its password in XLSB_PASSWORD"},
    {kWriteReserved, "the file is reserved for writing; give its password in XLSB_PASSWORD"},
    {kWrongPassword, "wrong password"},
    {kUnsupportedEncryption, "the file is encrypted in a way that is not supported"},
    {kDamagedEncryption, "the encrypted file is damaged or has been tampered with"},
    {E_OUTOFMEMORY, "out of memory"},
    {E_INVALIDARG, "the workbook holds a value that is not valid"},
    {kFormulaNotSaved, "the workbook has a formula that the format cannot hold"},
    {kThreadsUnavailable, "the thread pool cannot start a thread (the system has no more)"},
};

/// The folder that TMPDIR names, or the one used without it.
std::string TempFolderName() {
  // A TMPDIR that is set but empty counts as one that is not set.
  const char* named = std::getenv("TMPDIR");
  return named && *named ? named : "/tmp";
}

/// The filter has one code for all of these.
std::string CauseOfPlainFailure(Activity activity) {
  return activity == Activity::Saving ? "the workbook cannot be saved"
                                      : "not an .xlsb workbook, or one that is cut short";
}

std::string CauseOf(HRESULT result, Activity activity) {
  if (result == E_FAIL) return CauseOfPlainFailure(activity);
  if (result == kTempFileFailed) {
    // The folder name comes from the environment, so it is escaped like text from a workbook.
    return "no temporary file can be made in " + Printable(FromUtf8(TempFolderName())) +
           " (TMPDIR)";
  }
  for (const auto& [code, cause] : kCauses) {
    if (code == result) return cause;
  }
  // HRESULT is signed, so the cast keeps its bits and drops the sign; two digits a byte make
  // eight, as in 0x8000FFFF.
  return "unexpected failure 0x" + ToUtf8(HexToText(static_cast<u32>(result), 2 * sizeof result));
}

}  // namespace

// Delegates to the constructor that joins file and cause, so both give lines of the same form.
Failure::Failure(const std::string& file, HRESULT result, Activity activity)
    : Failure(file, CauseOf(result, activity)) {}

Failure Failure::NoSuchSheet(const std::string& file, WStrView name) {
  return {file, "there is no sheet \"" + Printable(name) + '"'};
}

}  // namespace driver
