// Upper and lower case as Windows applies them to text of a code page
// (CharUpperA, CharLowerA, the registry's case-blind names): each byte's
// character is mapped in Unicode and mapped back, and a byte whose other
// case the code page lacks (the micro sign, the sharp s) stays as it is.
#pragma once

#include <string>
#include <string_view>

#include "host/hostapi.h"

namespace sim::codec {

// The simple one-to-one case mappings of the Latin letters the single-byte
// code pages hold; any other character is its own.
HOSTAPI char32_t upperOf(char32_t c);
HOSTAPI char32_t lowerOf(char32_t c);

HOSTAPI char foldUpper(int codePage, char byte);
HOSTAPI char foldLower(int codePage, char byte);
HOSTAPI std::string foldUpper(int codePage, std::string_view bytes);
HOSTAPI std::string foldLower(int codePage, std::string_view bytes);

// Case-blind order of two texts: their characters upper-cased and compared
// as Unicode, as the registry orders and matches its names. Negative, zero
// or positive.
HOSTAPI int compareCaseBlind(int codePage, std::string_view a, std::string_view b);
// The text with each byte upper-cased in its code page, as a key to find a
// name by: two texts are equal without regard to case (compareCaseBlind
// says 0) exactly when their keys are equal. The keys' order is not
// compareCaseBlind's.
HOSTAPI std::string caseBlindKey(int codePage, std::string_view bytes);

}  // namespace sim::codec
