#include "filter/reader/source/source_notify.h"

#include <algorithm>

#include "platform/text.h"
#include "sdk/crypto.h"
#include "sdk/results.h"
#include "sdk/sup_book_source.h"

namespace readsup_loc {
namespace {

/// The events of a host that a source may leave unanswered. Any other fails.
constexpr u32 kIgnoredEvents[] = {1,  5,  6,  31, 41, 44, 46, 48, 51, 56,
                                  57, 58, 60, 62, 64, 65, 66, 67, 68, 70};

/// Stands between the host's dialog and the file's verifier, to see the password.
class GetPasswordVerifyHelper : public Implements<IRepeatablePwdDlgVerifier> {
 public:
  explicit GetPasswordVerifyHelper(IPasswordVerifier& verifier) : verifier_(verifier) {}

  HRESULT SetPassword(WStrView password) override {
    return ResultOf([&] {
      password_ = password;
      return verifier_.Verify(password) ? S_OK : S_FALSE;
    });
  }

  const WStr& Password() const { return password_; }

 private:
  IPasswordVerifier& verifier_;
  WStr password_;
};

IPasswordVerifier* VerifierIn(const VARIANT& value) {
  const auto* object = std::get_if<Interface*>(&value);
  return object ? dynamic_cast<IPasswordVerifier*>(*object) : nullptr;
}

}  // namespace

HRESULT KSrcNotify::FireEvent(FilterEvent event, i64 /*parameter*/, VARIANT* value) {
  return ResultOf([&] { return OnEvent(event, value); });
}

bool KSrcNotify::RightsMatch() const {
  return checksRights_ && !rightsUser_.empty() &&
         xlsb::GrantsRestrictedRights(rights_, rightsUser_);
}

HRESULT KSrcNotify::OnEvent(FilterEvent event, VARIANT* value) {
  const auto* text = std::get_if<WStr>(value);
  switch (event) {
    case FilterEvent::Password: return OnPassword(value);
    case FilterEvent::DocumentRights: return OnDocumentRights(text);
    case FilterEvent::RightsUserName:
      rightsUser_ = text ? *text : WStr();
      return text ? S_OK : S_FALSE;
    case FilterEvent::QueryRightsText: return OnQueryRightsText(value);
    case FilterEvent::RightsCheck: checksRights_ = true; return S_OK;
    default:
      return std::ranges::binary_search(kIgnoredEvents, static_cast<u32>(event)) ? S_FALSE : E_FAIL;
  }
}

HRESULT KSrcNotify::OnPassword(VARIANT* value) {
  if (!value || !passwords_) return S_FALSE;
  auto* verifier = VerifierIn(*value);
  if (!verifier) return passwords_->RequestPassword(fileName_, *value);

  const auto helper = MakeCom<GetPasswordVerifyHelper>(*verifier);
  const auto answer = ResultOf([&] { return passwords_->ShowPasswordDialog(fileName_, *helper); });
  dialogFailed_ = answer != S_OK && answer != kCancelled;
  password_ = helper->Password();
  *value = password_;
  return answer;
}

HRESULT KSrcNotify::OnDocumentRights(const WStr* lines) {
  if (!lines) return S_FALSE;
  for (const auto line : Split(*lines, u'\n')) rights_.push_back(xlsb::ParseDocumentRights(line));
  return S_OK;
}

HRESULT KSrcNotify::OnQueryRightsText(VARIANT* value) {
  const auto text = passwords_ ? passwords_->RightsText() : std::nullopt;
  if (!text || !value) return E_FAIL;
  *value = *text;
  return S_OK;
}

}  // namespace readsup_loc
