#pragma once

#include "sdk/event_notify.h"
#include "sdk/revision_file.h"

namespace xlsb {

/// Serves the host's requests for the history and the users of a file.
class KYQTabio : public Implements<IYQFileRW> {
 public:
  HRESULT SetSink(IKFilterEventNotify* sink) override;
  HRESULT ReadRevisionHeaders(const FilterMedium& file, IHeaderSink& sink) override;
  HRESULT ReadUsernames(const FilterMedium& file, IUserSink& sink) override;
  HRESULT RewriteUsernames(const FilterMedium& file, std::span<const SharedUser> users) override;
  HRESULT ReadRevisionsWithComments(const FilterMedium& file, IBook& book,
                                    ImportMode mode) override;

 private:
  ComPtr<IKFilterEventNotify> sink_;
};

}  // namespace xlsb
