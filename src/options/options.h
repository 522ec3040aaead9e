// The options command and the LISP function.
#pragma once

void optionsCommand();
int settingsFunction();
void clearOptionsTexts();
