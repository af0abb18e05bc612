#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/config_image.h"
#include "model/named_inputs.h"
#include "model/pages_origin.h"

namespace rvx51 {

// The image and its input names as they were last read from a board, stored to one, loaded
// from a file or saved to one, and which board or file that was. The pages hold changes while
// either differs.
class KeptImage {
 public:
  // `source` names the board (its serial as listed) or the file (its name without folder);
  // an empty source keeps the one named before.
  void Keep(const ConfigImage& image, const NamedInputs& names, const std::string& source);
  bool IsKept(const ConfigImage& image, const NamedInputs& names) const {
    return image_ && *image_ == image && names_ == names;
  }
  const std::string& Source() const { return source_; }

 private:
  std::optional<ConfigImage> image_;
  NamedInputs names_;
  std::string source_;
};

// The steps the person made to the image and the names of its inputs, to undo and redo. The
// history knows both as the last step left them (or as they were last shown whole), and what
// they were read from; a step is what changed from there.
class EditHistory {
 public:
  static constexpr std::size_t kDefaultLimit = 1000;
  explicit EditHistory(std::size_t limit = kDefaultLimit) : limit_(limit) {}

  // Starts over from `image` and `names`, read from `origin`: nothing to undo or redo.
  void Reset(const ConfigImage& image, const PagesOrigin& origin = {}, const NamedInputs& names = {});

  // Records the change from the image known to `image` as one step named `name` (as the menu
  // items name it after "Undo"), made on notebook page `page` (kNoPage: on none). A change that
  // leaves every byte as it was records nothing and returns false. A step with a non-zero `run`
  // continues the last step when that had the same run and nothing ended it since: the
  // keystrokes typed into one field are one step.
  bool Record(const ConfigImage& image, std::string name, int page, int run = 0);
  // The same for an image that may come from elsewhere (a Fetch, a Load): a step also when only
  // its origin changed, since what a Store asks depends on it.
  bool Record(const ConfigImage& image, const PagesOrigin& origin, std::string name, int page, int run = 0);
  // The same for an image that comes with its names (a Fetch, a Load): one step for both. With
  // `kept`, the step also keeps what it holds (the kept image and the title's source from before
  // the step), and its undo and redo swap it with what `kept` holds then.
  bool Record(const ConfigImage& image, const NamedInputs& names, const PagesOrigin& origin, std::string name, int page,
              int run = 0, const KeptImage* kept = nullptr);
  // A change of the names alone, the image as it is.
  bool RecordNames(const NamedInputs& names, std::string name, int page, int run = 0);
  // Ends the run of the last step (its field was left, or the pages were shown afresh).
  void EndRun();
  // The image from before the open run `run` began, nullptr when that run is not open: what a
  // field holds again when its text is refused. Recording it ends the run and leaves the history
  // as it was before the run, the steps to redo included.
  const ConfigImage* RunStart(int run) const;

  // The image to show after an undo or redo, the page where the step happened, and what the
  // image was read from.
  struct Move {
    ConfigImage image;
    int page;
    PagesOrigin origin;
    NamedInputs names;
  };
  // `kept` takes back what a step recorded with one kept (see Record).
  std::optional<Move> Undo(KeptImage* kept = nullptr);
  std::optional<Move> Redo(KeptImage* kept = nullptr);

  std::size_t UndoCount() const { return undo_.size(); }
  std::size_t RedoCount() const { return redo_.size(); }
  // Names of the steps an undo or a redo would take back or do again; "" when none.
  std::string UndoName() const { return undo_.empty() ? std::string() : undo_.back().name; }
  std::string RedoName() const { return redo_.empty() ? std::string() : redo_.back().name; }
  const ConfigImage& Current() const { return current_; }
  const PagesOrigin& CurrentOrigin() const { return currentOrigin_; }
  const NamedInputs& CurrentNames() const { return currentNames_; }

 private:
  struct Step {
    std::string name;
    int page;
    ConfigImage image;              // before the step on the undo side, after it on the redo side
    PagesOrigin origin;             // what that image was read from
    NamedInputs names;              // the names of its inputs
    std::optional<KeptImage> kept;  // for a Fetch or a Load: the kept image on its other side
  };

  std::size_t limit_;
  ConfigImage current_ = InitialImage();
  PagesOrigin currentOrigin_;
  NamedInputs currentNames_;
  std::deque<Step> undo_;   // oldest first
  std::vector<Step> redo_;  // the step undone last at the back
  int openRun_ = 0;
  std::vector<Step> redoBeforeRun_;  // while a run is open: the steps to redo it cleared
};

// The window's title: "[*]SOURCE - RVX51 Configuration Utility", with the "*" while the pages
// hold changes not kept; without a source, the utility's name alone.
std::string WindowTitle(const std::string& source, bool kept);

// Names of the steps, as the undo and redo items show them after "Undo" and "Redo": a setting's
// step is named as the table of settings names it.
namespace step {
inline constexpr const char* kFetch = "Fetch";
inline constexpr const char* kLoad = "Load";
inline constexpr const char* kStoreSet = "Store set";
// The setting kept in a whole byte: "Enable Switches", "key set", "keystroke length".
std::string OfByte(int byte);
std::string ChannelFunction(int channel);  // "channel 3 function"
std::string SwitchFunction(int input);     // "switch 3 function"
std::string Reduction(int channel);        // "channel 3 reduction"
// The check box of a bit: "channel 3 Phase A Only", "channel 3 Overrun On", "autorepeat channel 3 B".
std::string Bit(BitRef bit);
std::string Key(int slot);       // "key channel 3 A UP or ON"
std::string ClearKey(int slot);  // "clear key switch 3 UP or ON"
// The field of an input on the names page: "name of channel 3 A", "name of switch 7".
std::string Name(BoardInput input);
}  // namespace step

}  // namespace rvx51
