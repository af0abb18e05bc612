#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdlib>
#include <functional>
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
