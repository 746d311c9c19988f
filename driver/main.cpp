#include <csignal>
#include <iostream>

#include <CLI/CLI.hpp>
#include <malloc.h>

#include "driver/commands.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitWrongUsage = 2;

struct Invocation {
  const driver::Command* command = nullptr;
  driver::Arguments arguments;
};

void AddCommand(CLI::App& app, const driver::Command& command, Invocation& invocation) {
  auto* parser = app.add_subcommand(command.name, command.description)->group("Commands");
  const auto take = [&invocation](const std::string& value) {
    invocation.arguments.push_back(value);
  };
  for (const auto& parameter : command.parameters) {
    parser->add_option_function<std::string>(parameter.name, take, parameter.description)
        ->type_name("")
        ->required(!parameter.optional);
  }
  parser->callback([&] { invocation.command = &command; });
}

/// What is wrong, and the help of the command that was meant.
std::string WrongUsageText(const CLI::App* app, const CLI::Error& error) {
  std::string cause = error.what();
  if (app->get_subcommands().empty()) {
    const auto unknown = app->remaining();
    cause = unknown.empty() ? "a command is required" : '"' + unknown.front() + "\" is no command";
  }
  return "xlsb: " + cause + "\n\n" + app->help();
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // A limit on the size of files then fails a write, and the save can clean up after itself.
  std::signal(SIGXFSZ, SIG_IGN);
  // A request runs on a thread of the pool, and a save deflates on others. Each would take an
  // arena of its own, in which a book of many small sheets held a quarter more than it needed at
  // its peak; with one arena, a large book opens and saves in the same time.
  mallopt(M_ARENA_MAX, 1);

  CLI::App app("Opens and saves Excel Binary Workbooks (.xlsb).", "xlsb");
  app.footer(
      "The password of an encrypted file is taken from XLSB_PASSWORD, or asked for.\n"
      "Exit status: 0 on success, 1 on failure, 2 for wrong usage.");
  app.get_formatter()->label("SUBCOMMAND", "COMMAND");
  app.require_subcommand(1)->failure_message(WrongUsageText);
  Invocation invocation;
  for (const auto* command : driver::kCommands) AddCommand(app, *command, invocation);

  try {
    app.parse(argc, argv);
    invocation.command->run(invocation.arguments);
    if (!std::cout.flush()) throw std::runtime_error("the output cannot be written");
    return 0;
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kExitWrongUsage;
  } catch (const std::exception& failure) {
    std::cerr << "xlsb: " << failure.what() << '\n';
    return kExitFailure;
  }
}
