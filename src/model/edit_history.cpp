/*
 * Steps store whole states (image, origin and names) rather than differences, with the state on
 * show held apart in the current_ members. The other Record overloads and RecordNames fill in the
 * current values and end in the longest Record, which pushes the old state onto undo_ before
 * taking the new one. Undo and Redo exchange a step's state with the current one and move the step
 * to the other stack. While a run is open, later records with its number change only the current
 * state.
 */
#include "model/edit_history.h"

#include "model/setting_table.h"

namespace rvx51 {

void EditHistory::Reset(const ConfigImage& image, const PagesOrigin& origin, const NamedInputs& names) {
  current_ = image;
  currentOrigin_ = origin;
  currentNames_ = names;
  undo_.clear();
  redo_.clear();
  EndRun();
}

void EditHistory::EndRun() {
  openRun_ = 0;
  redoBeforeRun_.clear();
}

const ConfigImage* EditHistory::RunStart(int run) const {
  // The pointer reaches into the newest undo step, so read what is needed before a call that
  // removes or moves that step.
  return run != 0 && run == openRun_ && !undo_.empty() ? &undo_.back().image : nullptr;
}

bool EditHistory::Record(const ConfigImage& image, std::string name, int page, int run) {
  return Record(image, currentOrigin_, std::move(name), page, run);
}

bool EditHistory::Record(const ConfigImage& image, const PagesOrigin& origin, std::string name, int page, int run) {
  return Record(image, currentNames_, origin, std::move(name), page, run);
}

bool EditHistory::RecordNames(const NamedInputs& names, std::string name, int page, int run) {
  return Record(current_, names, currentOrigin_, std::move(name), page, run);
}

bool EditHistory::Record(const ConfigImage& image, const NamedInputs& names, const PagesOrigin& origin,
                         std::string name, int page, int run, const KeptImage* kept) {
  // Returning here leaves an open run open and the redo steps in place.
  if (image == current_ && names == currentNames_ && origin == currentOrigin_) return false;
  // The newest step keeps the state from before the run: typing 3, then 30 over a 10 leaves one
  // step holding 10. The empty check also covers a limit of 0, where a pushed step is dropped at
  // once.
  if (run != 0 && run == openRun_ && !undo_.empty()) {
    current_ = image;
    currentOrigin_ = origin;
    currentNames_ = names;
    // Back to what the field held before the run (typed back, or its text refused): no step is
    // left, and what could be redone before can be again.
    if (undo_.back().image == current_ && undo_.back().origin == currentOrigin_ &&
        undo_.back().names == currentNames_) {
      undo_.pop_back();
      // Must come before EndRun, which clears redoBeforeRun_.
      redo_ = std::move(redoBeforeRun_);
      EndRun();
    }
    // True even when the step has just vanished, since the current state did change.
    return true;
  }
  undo_.push_back({std::move(name), page, current_, currentOrigin_, currentNames_,
                   kept != nullptr ? std::optional(*kept) : std::nullopt});
  if (undo_.size() > limit_) undo_.pop_front();
  // Clears redoBeforeRun_, so it has to come before the next line fills it.
  EndRun();
  if (run != 0) redoBeforeRun_ = std::move(redo_);
  redo_.clear();
  current_ = image;
  currentOrigin_ = origin;
  currentNames_ = names;
  openRun_ = run;
  return true;
}

namespace {

// Moves the newest step of from to to, its image, names and origin and the current ones
// changing places; the step's page.
template <class From, class To>
int MoveNewest(From& from, To& to, ConfigImage& current, PagesOrigin& currentOrigin, NamedInputs& currentNames,
               KeptImage* kept) {
  auto step = std::move(from.back());
  from.pop_back();
  std::swap(step.image, current);
  std::swap(step.origin, currentOrigin);
  std::swap(step.names, currentNames);
  // Swapping rather than copying lets the opposite move bring the other kept image back.
  if (step.kept && kept != nullptr) std::swap(*step.kept, *kept);
  to.push_back(std::move(step));
  return to.back().page;
}

}  // namespace

std::optional<EditHistory::Move> EditHistory::Undo(KeptImage* kept) {
  // Closing the run first makes further typing in the same field a new step instead of altering
  // whichever step is now newest.
  EndRun();
  if (undo_.empty()) return std::nullopt;
  const int page = MoveNewest(undo_, redo_, current_, currentOrigin_, currentNames_, kept);
  return Move{current_, page, currentOrigin_, currentNames_};
}

std::optional<EditHistory::Move> EditHistory::Redo(KeptImage* kept) {
  EndRun();
  if (redo_.empty()) return std::nullopt;
  const int page = MoveNewest(redo_, undo_, current_, currentOrigin_, currentNames_, kept);
  return Move{current_, page, currentOrigin_, currentNames_};
}

void KeptImage::Keep(const ConfigImage& image, const NamedInputs& names, const std::string& source) {
  image_ = image;
  names_ = names;
  if (!source.empty()) source_ = source;
}

std::string WindowTitle(const std::string& source, bool kept) {
  const std::string name = "RVX51 Configuration Utility";
  return (kept ? "" : "*") + (source.empty() ? name : source + " - " + name);
}

namespace step {

std::string OfByte(int byte) { return SettingOfByte(byte).name; }
// Channels count from 1, so channel 3 is the byte at offset 2.
std::string ChannelFunction(int channel) { return OfByte(ConfigByte::ChannelFunction + channel - 1); }
std::string SwitchFunction(int input) { return OfByte(ConfigByte::SwitchFunction + input - 1); }
std::string Reduction(int channel) { return OfByte(ConfigByte::Reduction + channel - 1); }
std::string Bit(BitRef bit) { return SettingOfBit(bit).name; }
std::string Key(int slot) { return "key " + SettingOfSlot(slot).name; }
std::string ClearKey(int slot) { return "clear key " + SettingOfSlot(slot).name; }
std::string Name(BoardInput input) { return "name of " + InputWords(input); }

}  // namespace step

}  // namespace rvx51
