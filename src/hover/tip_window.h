// The tip window: one bordered box in the tooltip colours, reused for every
// tip, that also owns the one-shot hover timer.
#pragma once

#include "host/win32.h"

constexpr UINT_PTR HoverTimerId = 1141;

class TipWindow {
 public:
  explicit TipWindow(HWND parent);
  virtual ~TipWindow();
  TipWindow(const TipWindow&) = delete;
  TipWindow& operator=(const TipWindow&) = delete;

  // Describes the entity under the cursor and shows the text next to it.
  void showAtCursor();
  // Stops the hover timer and hides the window.
  void hide();

  HWND window;
  HFONT font;
  int visible;
};

LRESULT CALLBACK tipWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the window class at module load and unregisters it at unload.
void registerTipWindowClass();
void unregisterTipWindowClass();
