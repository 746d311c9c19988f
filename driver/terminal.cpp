/*
 * Answers the program's password questions and shows its progress on the command line. A password
 * comes from the environment or, failing that, from a terminal read with echo off. Progress
 * rewrites one line on standard error, and a flag remembers that the line still has to be erased.
 */
#include "driver/terminal.h"

#include <iostream>

#include <termios.h>
#include <unistd.h>

#include "platform/scope_exit.h"
#include "platform/text.h"
#include "sdk/results.h"

namespace driver {
namespace {

constexpr std::string_view kEraseLine = "\r\x1b[K";

/// Reads a line without echo. Ctrl-C ends the line, so that the echo always comes back.
std::string ReadSecretLine(const std::string& prompt, const termios& normal) {
  termios silent = normal;
  silent.c_lflag &= ~(ECHO | ISIG);
  // With ISIG off, Ctrl-C arrives as a plain character. As an extra end-of-line character it makes
  // read return at once, without waiting for Enter.
  silent.c_cc[VEOL] = normal.c_cc[VINTR];
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent) != 0) Throw(kPasswordRequired);
  const ScopeExit restore([&] {
    tcsetattr(STDIN_FILENO, TCSANOW, &normal);
    std::cerr << '\n';
  });

  std::cerr << prompt;
  std::string line;
  for (char typed = 0; read(STDIN_FILENO, &typed, 1) == 1 && typed != '\n'; line += typed) {
    if (typed == static_cast<char>(normal.c_cc[VINTR])) Throw(kCancelled);
  }
  return line;
}

}  // namespace

std::optional<WStr> Terminal::AskPassword(WStrView fileName, host::PasswordPurpose purpose) {
  if (purpose == host::PasswordPurpose::Modify && !asksToModify_) return std::nullopt;
  // Comes before the terminal check, so that a run without a terminal can still answer.
  if (const char* given = std::getenv("XLSB_PASSWORD")) return FromUtf8(given);
  termios normal{};
  if (!isatty(STDERR_FILENO) || tcgetattr(STDIN_FILENO, &normal) != 0) return std::nullopt;
  const std::string verb = purpose == host::PasswordPurpose::Open ? "open " : "modify ";
  const auto typed = ReadSecretLine("Password to " + verb + ToUtf8(fileName) + ": ", normal);
  if (typed.empty()) return std::nullopt;
  return FromUtf8(typed);
}

void Terminal::ShowProgress(const host::ProgressReport& report) {
  if (report.phase != ProgressPhase::Running || report.total == 0 || !isatty(STDERR_FILENO)) return;
  // Widened before the multiplication. Position 3 of 8 gives 37, and a position past the total
  // stays at 100.
  const auto percent = std::min<u64>(u64{report.position} * 100 / report.total, 100);
  std::cerr << kEraseLine << (report.saving ? "Saving " : "Opening ") << percent
            << " % (Ctrl-C cancels)";
  progressShown_ = true;
}

void Terminal::ClearProgress() {
  if (std::exchange(progressShown_, false)) std::cerr << kEraseLine;
}

}  // namespace driver
