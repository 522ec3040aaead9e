// The tip font: built from the stored values, or chosen in the font dialog.
#pragma once

void updateTipFont(bool fromStore);
