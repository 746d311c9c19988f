#include "driver/session.h"

#include "driver/failure.h"
#include "driver/interrupt.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "sdk/results.h"

namespace driver {

FilterMedium MediumOf(const std::string& file) {
  const auto path = FromUtf8(file);
  if (ToUtf8(path) != file) throw Failure(file, "the name is not valid UTF-8");
  return FilterMedium::OfPath(path);
}

void Session::Open(const std::string& file, Intent intent) {
  const auto medium = MediumOf(file);
  terminal_.SetAsksToModify(intent == Intent::Replace);
  Request(file, [&] { file_.Open(medium); });
}

void Session::Save(const std::string& file) {
  const auto medium = MediumOf(file);
  const auto result = Interruptibly([&] { file_.Save(medium); });
  if (Failed(result)) throw Failure(file, result, Activity::Saving);
}

void Session::Request(const std::string& file, const std::function<void()>& request) {
  const auto result = Interruptibly(request);
  // A request may have been past cancelling, but the user still wants no more done.
  if (IsKeyDown(VirtualKey::Escape)) throw Failure(file, kCancelled);
  if (Failed(result)) throw Failure(file, result);
}

HRESULT Session::Interruptibly(const std::function<void()>& request) {
  // The sink cancels at once; a key message would wait until the request shows its progress.
  const InterruptListener listener([this] {
    SetKeyDown(VirtualKey::Escape, true);
    file_.Sink().Cancel();
  });
  const auto result = ResultOf(request);
  terminal_.ClearProgress();
  return result;
}

}  // namespace driver
