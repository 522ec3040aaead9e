// The options command and the LISP function (to come).
#include "options/options.h"

void optionsCommand() {}
int settingsFunction() { return 1; }
void clearOptionsTexts() {}
