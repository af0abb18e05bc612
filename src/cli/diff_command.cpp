#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/status_line.h"
#include "files/config_file.h"
#include "files/utf8_path.h"
#include "model/image_diff.h"

namespace rvx51::cli {

namespace {

constexpr std::string_view kBoardPrefix = "board:";
constexpr int kExitDifferent = 1;
// Also the code of a malformed command line; trouble prints no usage, as diff's does not.
constexpr int kExitTrouble = kExitUsage;

// The boards, enumerated once for both operands and only when one of them is a board.
class LazyBoards {
 public:
  LazyBoards(const BoardOptions& options, Io& io) : options_(options), io_(io) {}
  BoardSession* Get() {
    if (!tried_) {
      tried_ = true;
      session_ = FindBoards(options_, io_).session;
    }
    return session_.get();
  }

 private:
  const BoardOptions& options_;
  Io& io_;
  bool tried_ = false;
  std::unique_ptr<BoardSession> session_;
};

// A configuration and the names of its inputs: a file's, or those this PC keeps for a board.
struct Compared {
  ConfigImage image;
  NamedInputs names;
};

// The configuration an operand names: a file, or "board:SERIAL" ("board:" alone for the only
// board attached). Says why on io.err when it cannot be had, the board's names included.
std::optional<Compared> ConfigurationOf(const std::string& operand, LazyBoards& boards, Io& io) {
  Compared compared{InitialImage(), {}};
  if (!operand.starts_with(kBoardPrefix)) {
    LoadDetails details;
    const Result loaded = LoadConfigFile(PathFromUtf8(operand), compared.image, &details);
    if (!loaded.ok) {
      PrintFileResult(io.err, loaded, operand);
      return std::nullopt;
    }
    PrintNameNotes(io.err, operand, details.nameNotes);
    compared.names = details.names.value_or(NamedInputs{});
    return compared;
  }
  BoardSession* session = boards.Get();
  if (session == nullptr) return std::nullopt;
  const std::string serial = operand.substr(kBoardPrefix.size());
  if (SelectSerial(*session, serial.empty() ? nullptr : &serial, io, BoardNaming::BoardOperand) != kExitOk)
    return std::nullopt;
  // Names that cannot be read would show as differences that are none.
  const BoardFetch fetched = FetchWithNames(*session, compared.image, compared.names);
  if (!fetched.result.ok || !fetched.namesRead) {
    io.err << operand << ": ";
    PrintResult(io.err, fetched.result);
    return std::nullopt;
  }
  return compared;
}

int Diff(const std::vector<std::string>& operands, const BoardOptions& boardOptions, Io& io) {
  LazyBoards boards(boardOptions, io);
  const std::optional<Compared> from = ConfigurationOf(operands[0], boards, io);
  if (!from) return kExitTrouble;
  const std::optional<Compared> to = ConfigurationOf(operands[1], boards, io);
  if (!to) return kExitTrouble;
  ImageComparison comparison = CompareImages(from->image, to->image);
  for (std::string& line : NameDifferences(from->names, to->names)) comparison.differences.push_back(std::move(line));
  for (const std::string& line : comparison.differences) io.out << line << '\n';
  if (!comparison.firmware.empty()) io.out << comparison.firmware << " (not part of the configuration)\n";
  return comparison.differences.empty() ? kExitOk : kExitDifferent;
}

}  // namespace

void AddDiffCommand(CommandLine& line, const BoardOptions& boards) {
  auto operands = std::make_shared<std::vector<std::string>>();  // A and B
  CLI::App& diff = line.AddCommand(
      {
          .name = "diff",
          .synopsis = "[--simulate=FILE]... diff A B",
          .summary = "print each setting that differs between the configurations A and B, one a line, in the "
                     "words of the window, then each input whose name differs; A and B are configuration files "
                     "or board:SERIAL (board: alone for the only board attached). Exits 0 when they are equal, "
                     "1 when they differ and 2 on trouble, as diff does. Examples: diff old.xml new.xml; diff "
                     "saved.xml board:PEDESTAL; diff board:PEDESTAL board:OVERHEAD",
          .outputFailedCode = kExitTrouble,
          .usageOnExitUsage = false,
      },
      [operands, &boards](Io& io) { return Diff(*operands, boards, io); });
  line.AddOperands(diff, *operands, 2, 2);
  line.Excludes(diff, boards.serialOption, nullptr, "name boards as board:SERIAL, not with --serial");
}

}  // namespace rvx51::cli
