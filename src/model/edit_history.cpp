#include "model/edit_history.h"

#include "model/input_names.h"

namespace rvx51 {

void EditHistory::Reset(const ConfigImage& image, const PagesOrigin& origin) {
  current_ = image;
  currentOrigin_ = origin;
  undo_.clear();
  redo_.clear();
  EndRun();
}

void EditHistory::EndRun() {
  openRun_ = 0;
  redoBeforeRun_.clear();
}

const ConfigImage* EditHistory::RunStart(int run) const {
  return run != 0 && run == openRun_ && !undo_.empty() ? &undo_.back().image : nullptr;
}

bool EditHistory::Record(const ConfigImage& image, std::string name, int page, int run) {
  return Record(image, currentOrigin_, std::move(name), page, run);
}

bool EditHistory::Record(const ConfigImage& image, const PagesOrigin& origin, std::string name, int page, int run) {
  if (image == current_ && origin == currentOrigin_) return false;
  if (run != 0 && run == openRun_ && !undo_.empty()) {
    current_ = image;
    currentOrigin_ = origin;
    // Back to what the field held before the run (typed back, or its text refused): no step is
    // left, and what could be redone before can be again.
    if (undo_.back().image == current_ && undo_.back().origin == currentOrigin_) {
      undo_.pop_back();
      redo_ = std::move(redoBeforeRun_);
      EndRun();
    }
    return true;
  }
  undo_.push_back({std::move(name), page, current_, currentOrigin_});
  if (undo_.size() > limit_) undo_.pop_front();
  EndRun();
  if (run != 0) redoBeforeRun_ = std::move(redo_);
  redo_.clear();
  current_ = image;
  currentOrigin_ = origin;
  openRun_ = run;
  return true;
}

namespace {

// Moves the newest step of from to to, its image and origin and the current ones changing
// places; the step's page.
template <class From, class To>
int MoveNewest(From& from, To& to, ConfigImage& current, PagesOrigin& currentOrigin) {
  auto step = std::move(from.back());
  from.pop_back();
  std::swap(step.image, current);
  std::swap(step.origin, currentOrigin);
  to.push_back(std::move(step));
  return to.back().page;
}

}  // namespace

std::optional<EditHistory::Move> EditHistory::Undo() {
  EndRun();
  if (undo_.empty()) return std::nullopt;
  const int page = MoveNewest(undo_, redo_, current_, currentOrigin_);
  return Move{current_, page, currentOrigin_};
}

std::optional<EditHistory::Move> EditHistory::Redo() {
  EndRun();
  if (redo_.empty()) return std::nullopt;
  const int page = MoveNewest(redo_, undo_, current_, currentOrigin_);
  return Move{current_, page, currentOrigin_};
}

void KeptImage::Keep(const ConfigImage& image, const std::string& source) {
  image_ = image;
  if (!source.empty()) source_ = source;
}

std::string WindowTitle(const std::string& source, bool kept) {
  const std::string name = "RVX51 Configuration Utility";
  return (kept ? "" : "*") + (source.empty() ? name : source + " - " + name);
}

namespace step {

std::string ChannelFunction(int channel) { return "channel " + std::to_string(channel) + " function"; }
std::string SwitchFunction(int input) { return "switch " + std::to_string(input) + " function"; }
std::string Reduction(int channel) { return "channel " + std::to_string(channel) + " reduction"; }

std::string Bit(BitRef bit) {
  if (bit.byte >= ConfigByte::Autorepeat) {
    static constexpr const char* kColumns[] = {"A", "B", "D", "L"};
    return "autorepeat channel " + std::to_string(bit.byte - ConfigByte::Autorepeat + 1) + " " + kColumns[bit.bit & 3];
  }
  const bool phaseA = bit.byte < ConfigByte::PhaseAOnly + 2;
  const int first = phaseA ? ConfigByte::PhaseAOnly : ConfigByte::Overrun;
  const int channel = (bit.byte - first) * 8 + bit.bit + 1;
  return "channel " + std::to_string(channel) + (phaseA ? " Phase A Only" : " Overrun On");
}

std::string Key(int slot) { return "key " + InputName(slot); }
std::string ClearKey(int slot) { return "clear key " + InputName(slot); }

}  // namespace step

}  // namespace rvx51
