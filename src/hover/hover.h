// The input hooks and the hover trigger.
#pragma once

#include "host/win32.h"

LRESULT CALLBACK mouseHookProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK keyboardHookProc(int code, WPARAM wParam, LPARAM lParam);
// Sends the hide message to the tip window with this restart flag.
void sendHideMessage(int restart);
int isHoverActive();
// The Peek command: describes the entity under the cursor at once.
void peek();
// The VistrelStart command: loading the module is all it is for.
void startCommand();
