// The tip font (stored font and font dialog to come).
#include "settings/tip_font.h"

void updateTipFont(bool) {}
