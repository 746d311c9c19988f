#pragma once

#include "filter/reader/source/document_rights.h"
#include "sdk/event_notify.h"

class IPasswordService;

namespace readsup_loc {

/// The event sink of a source that is being opened. It passes questions on to the host's password
/// service, and remembers the answers and the file's rights.
class KSrcNotify : public Implements<IKFilterEventNotify> {
 public:
  /// The service is borrowed, and may be null.
  KSrcNotify(WStrView fileName, IPasswordService* passwords)
      : fileName_(fileName), passwords_(passwords) {}

  HRESULT FireEvent(FilterEvent event, i64 parameter, VARIANT* value) override;

  /// The last that the user tried.
  const WStr& Password() const { return password_; }

  /// The password dialog neither succeeded nor was cancelled.
  bool DialogFailed() const { return dialogFailed_; }

  bool RightsMatch() const;

 private:
  HRESULT OnEvent(FilterEvent event, VARIANT* value);
  HRESULT OnPassword(VARIANT* value);
  HRESULT OnDocumentRights(const WStr* lines);
  HRESULT OnQueryRightsText(VARIANT* value);

  WStr fileName_;
  IPasswordService* passwords_;
  WStr password_;
  bool dialogFailed_ = false;
  WStr rightsUser_;
  std::vector<xlsb::DocumentRightEntry> rights_;
  bool checksRights_ = false;
};

}  // namespace readsup_loc
