#include "cli/show_command.h"

#include "cli/config_printer.h"
#include "files/config_file.h"

namespace rvx51::cli {

namespace {

int Show(const Arguments& args, Io& io) {
  ConfigImage image = InitialImage();
  const LoadStatus status = LoadConfigFile(args.operands.front(), image);
  if (status != LoadStatus::Loaded) {
    // The status bar's text, without the blank that sets it off there.
    const std::string_view text = StatusText(status);
    io.err << text.substr(text.starts_with(' ') ? 1 : 0) << '\n';
    return kExitFailure;
  }
  if (args.Has("raw")) {
    PrintRawConfiguration(io.out, image);
  } else {
    PrintConfiguration(io.out, image);
  }
  return kExitOk;
}

}  // namespace

Command ShowCommand() {
  return {
      .name = "show",
      .synopsis = "show [--raw] FILE",
      .summary = "print the configuration saved in FILE",
      .options = {{.name = "raw", .help = "print its bytes, one line per array"}},
      .minOperands = 1,
      .maxOperands = 1,
      .run = Show,
  };
}

}  // namespace rvx51::cli
