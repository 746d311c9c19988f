#include <CLI/CLI.hpp>
#include <iostream>

#include "driver/commands.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitWrongUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  CLI::App app("Opens and saves Excel Binary Workbooks (.xlsb).", "xlsb");
  app.footer("The password of an encrypted file is taken from XLSB_PASSWORD, or asked for.");
  app.require_subcommand(1);

  const driver::Command* chosen = nullptr;
  std::vector<std::string> arguments;
  for (const auto* command : driver::kCommands) {
    auto* parser = app.add_subcommand(command->name, command->description);
    for (const auto& parameter : command->parameters) {
      const auto take = [&arguments](const std::string& value) { arguments.push_back(value); };
      parser->add_option_function<std::string>(parameter.name, take, parameter.description)
          ->required(!parameter.optional);
    }
    parser->callback([&chosen, command] { chosen = command; });
  }

  try {
    app.parse(argc, argv);
    chosen->run(arguments);
    if (!std::cout.flush()) throw std::runtime_error("the output cannot be written");
    return 0;
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kExitWrongUsage;
  } catch (const std::exception& failure) {
    std::cerr << "xlsb: " << failure.what() << '\n';
    return kExitFailure;
  }
}
