#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "support/temp_dir.h"
#include "window_harness.h"

// The screen as it is now shown (ImageMagick's import of the root window).
class ScreenShot {
 public:
  ScreenShot() {
    Flush();
    const std::string file = dir_.File("screen.png");
    loaded_ = std::system(("import -window root " + file).c_str()) == 0 && image_.LoadFile(file, wxBITMAP_TYPE_PNG);
  }
  bool Loaded() const { return loaded_; }
  const wxImage& Image() const { return image_; }

  wxColour Pixel(int x, int y) const { return {image_.GetRed(x, y), image_.GetGreen(x, y), image_.GetBlue(x, y)}; }

  // Calls `each` for every pixel of a rectangle (clipped to the screen).
  void ForEachPixel(const wxRect& rect, const std::function<void(const wxColour&)>& each) const {
    const wxRect area = rect.Intersect(wxRect(0, 0, image_.GetWidth(), image_.GetHeight()));
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
      for (int x = area.GetLeft(); x <= area.GetRight(); ++x) each(Pixel(x, y));
  }

  // The mean colour of a rectangle.
  wxColour Mean(const wxRect& rect) const {
    double red = 0, green = 0, blue = 0;
    int count = 0;
    ForEachPixel(rect, [&](const wxColour& pixel) {
      red += pixel.Red();
      green += pixel.Green();
      blue += pixel.Blue();
      ++count;
    });
    if (count == 0) return wxNullColour;
    const auto mean = [&](double sum) { return static_cast<unsigned char>(std::lround(sum / count)); };
    return {mean(red), mean(green), mean(blue)};
  }

  // How many pixels of a rectangle differ from another screen's.
  int Differences(const ScreenShot& other, const wxRect& rect) const {
    const wxRect area = rect.Intersect(wxRect(0, 0, image_.GetWidth(), image_.GetHeight()));
    int differences = 0;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
      for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
        if (Pixel(x, y) != other.Pixel(x, y)) ++differences;
    return differences;
  }

  // The darkest pixel of a rectangle.
  wxColour Darkest(const wxRect& rect) const {
    wxColour darkest = *wxWHITE;
    ForEachPixel(rect, [&](const wxColour& pixel) {
      if (pixel.GetLuminance() < darkest.GetLuminance()) darkest = pixel;
    });
    return darkest;
  }

 private:
  rvx51::test::TempDir dir_;
  wxImage image_;
  bool loaded_ = false;
};

// The screen once a rectangle of it has stopped changing: GTK's theme eases a control's colours
// from the old to the new over a few frames.
inline std::unique_ptr<ScreenShot> SettledScreenShot(const wxRect& rect) {
  auto shot = std::make_unique<ScreenShot>();
  WaitUntil(
      [&] {
        auto next = std::make_unique<ScreenShot>();
        const bool same = next->Loaded() && shot->Loaded() && next->Differences(*shot, rect) == 0;
        shot = std::move(next);
        return same;
      },
      5000);
  return shot;
}

// Relative luminance and contrast ratio as the accessibility guidelines define them.
inline double Luminance(const wxColour& c) {
  const auto channel = [](unsigned char value) {
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.Red()) + 0.7152 * channel(c.Green()) + 0.0722 * channel(c.Blue());
}

inline double Contrast(const wxColour& a, const wxColour& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The background (the commonest colour) and the text (the pixel of most contrast with it) of a
// control's inner part as the screen shows it.
struct Drawn {
  wxColour background;
  wxColour text;
};

inline Drawn DrawnColours(const ScreenShot& screen, const wxRect& rect) {
  wxRect inner = rect;
  inner.Deflate(4, 4);
  std::map<unsigned long, int> counts;
  screen.ForEachPixel(inner, [&](const wxColour& pixel) { ++counts[pixel.GetRGB()]; });
  const auto commonest =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  wxColour background;
  background.SetRGB(static_cast<wxUint32>(commonest->first));
  wxColour text = background;
  screen.ForEachPixel(inner, [&](const wxColour& pixel) {
    if (Contrast(pixel, background) > Contrast(text, background)) text = pixel;
  });
  return {background, text};
}
