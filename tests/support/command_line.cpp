/*
 * Starts the host program with a controlled environment, waits for it without a time limit, and
 * hands back its exit status and both output streams.
 */
#include "tests/support/command_line.h"

#include <QProcess>

#include "host/application/filter_module.h"
#include "platform/qt_text.h"

namespace test {

CommandResult RunCommand(std::initializer_list<WStrView> arguments, const char* password) {
  auto environment = QProcessEnvironment::systemEnvironment();
  // A password in the caller's own environment must not reach a run that gives none.
  environment.remove("XLSB_PASSWORD");
  if (password) environment.insert("XLSB_PASSWORD", password);
  QStringList list;
  for (const auto argument : arguments) list << ToQString(argument);

  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(host::FilterModule::DefaultPath().replace_filename("xlsbhost").c_str(), list);
  // A failed start makes waitForFinished false, and a crash leaves no meaningful exit code, so
  // both give -1.
  const bool exited = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit;
  return {exited ? process.exitCode() : -1, process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

}  // namespace test
