// The shell's handlers of the editor's application messages.
#pragma once

// Each answers non-zero on success.
int onInitApp();
int onUnloadApp();
int onLoadDrawing();
int onUnloadDrawing();
int onInvokeFunction();
