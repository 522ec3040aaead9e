// The tip template in force: the file VISTREL.TIP (or the one the registry
// value TemplateFile names) found as the editor finds its support files,
// read and compiled when a drawing is opened and when the user asks, never
// while a tip is made. Without a file no template is in force and every tip
// is the module's own.
#pragma once

#include <string>

#include "templates/tip_template.h"

// The template tips follow, or null.
const TipTemplate* tipTemplateInForce();
// Finds and reads the file; its problems are said on the command line once
// (again only when the file changed, or with `sayAgain`). With no file, or
// one that cannot be read, no template is in force.
void loadTipTemplate(bool sayAgain);
// Reads the file tips would follow into `checked`, saying its problems;
// the template in force stays. The file read, empty when there is none.
std::string checkTipTemplate(TipTemplate& checked);
// No template in force until the next load (the built-in tips).
void forgetTipTemplate();
// Everything of the templates freed (the module is unloaded).
void releaseTipTemplate();
// The file in force, or where one was looked for last: empty when none.
const std::string& tipTemplateFile();
