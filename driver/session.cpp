#include "driver/session.h"

#include "driver/failure.h"
#include "driver/interrupt.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "sdk/results.h"

namespace driver {

void Session::Open(const std::string& file) {
  Request(file, [&] {
    file_.Open(FilterMedium::OfPath(FromUtf8(file)));
    // A short request ends before it looks at the keys, but the user still wants no more done.
    if (IsKeyDown(VirtualKey::Escape)) Throw(kCancelled);
  });
}

void Session::Save(const std::string& file) {
  Request(file, [&] { file_.Save(FilterMedium::OfPath(FromUtf8(file))); });
}

void Session::Request(const std::string& file, const std::function<void()>& request) {
  const InterruptListener listener;
  const auto result = ResultOf(request);
  terminal_.ClearProgress();
  if (Failed(result)) throw Failure(file, result);
}

}  // namespace driver
