// The tip templates' command and LISP function: VistrelTips (Reload, CHeck,
// Preview, Builtin, COpy) and (VistrelTip ename).
#pragma once

// The VistrelTips command: its keyword question on the command line.
void tipsCommand();
// The LISP function: the tip of an entity as a list of its lines, nil when
// it shows none.
int tipFunction();
