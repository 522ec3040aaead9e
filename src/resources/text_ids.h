// The ids of the module's string table (Vistrel.rc beside this file): one
// name per id, named after what the string is. The table itself keeps the
// numbers; a unit test checks that both hold the same ids.
#pragma once

// Every id of the table as X(name, number), in the table's order.
#define VISTREL_TEXT_IDS(X)                                                \
  /* The banner and the names the module hands to the editor. */           \
  X(kBannerLoaded, 1)                                                      \
  X(kBannerNotice, 2)                                                      \
  X(kApplicationName, 3)                                                   \
  X(kUninstallQuestion, 11)                                                \
  /* The group's name is the options command's global name as well. */     \
  X(kCommandGroupName, 16)                                                 \
  X(kOptionsCommandLocalName, 17)                                          \
  X(kPeekCommandGlobalName, 18)                                            \
  X(kPeekCommandLocalName, 19)                                             \
  X(kStartCommandGlobalName, 20)                                           \
  X(kStartCommandLocalName, 21)                                            \
  X(kUninstallCommandGlobalName, 22)                                       \
  X(kUninstallCommandLocalName, 23)                                        \
  X(kLispFunctionName, 24)                                                 \
  X(kTipsCommandGlobalName, 25)                                            \
  X(kTipsCommandLocalName, 26)                                             \
  X(kTipLispFunctionName, 27)                                              \
  /* The editor's system variables and the entity type the guard makes. */ \
  X(kGripsVariable, 32)                                                    \
  X(kHighlightVariable, 33)                                                \
  X(kPdmodeVariable, 34)                                                   \
  X(kExtminVariable, 35)                                                   \
  X(kLuprecVariable, 36)                                                   \
  X(kLunitsVariable, 37)                                                   \
  X(kAunitsVariable, 39)                                                   \
  X(kPointEntityType, 48)                                                  \
  /* Configuration values that switch the tip off. */                      \
  X(kOffWordNo, 65)                                                        \
  X(kOffWordFalse, 67)                                                     \
  X(kOffWordOff, 69)                                                       \
  X(kOffWordZero, 71)                                                      \
  /* The options command: keywords, then the words its prompts show. */    \
  X(kFontKeyword, 80)                                                      \
  X(kEnableKeyword, 81)                                                    \
  X(kDisableKeyword, 82)                                                   \
  X(kOnKeyword, 83)                                                        \
  X(kOffKeyword, 84)                                                       \
  X(kTimerKeyword, 85)                                                     \
  X(kAutostartKeyword, 86)                                                 \
  X(kFontOption, 88)                                                       \
  X(kEnableOption, 89)                                                     \
  X(kDisableOption, 90)                                                    \
  X(kTimerOption, 91)                                                      \
  X(kAutostartOption, 92)                                                  \
  X(kAutostartQuestionHead, 93)                                            \
  X(kOptionsQuestionHead, 94)                                              \
  X(kTimerQuestionHead, 95)                                                \
  /* Colour and linetype words of the tip's first line. */                 \
  X(kColorWord, 96)                                                        \
  X(kByBlockColor, 97)                                                     \
  X(kByLayerColor, 98)                                                     \
  X(kRed, 99)                                                              \
  X(kYellow, 100)                                                          \
  X(kGreen, 101)                                                           \
  X(kCyan, 102)                                                            \
  X(kBlue, 103)                                                            \
  X(kMagenta, 104)                                                         \
  X(kWhite, 105)                                                           \
  X(kContinuousLinetype, 106)                                              \
  X(kByLayerLinetype, 107)                                                 \
  X(kByBlockLinetype, 108)                                                 \
  /* Separators of tip lines and prompts. */                               \
  X(kComma, 112)                                                           \
  X(kSlash, 113)                                                           \
  X(kOpenAngle, 114)                                                       \
  X(kCloseAngle, 115)                                                      \
  X(kSpace, 116)                                                           \
  X(kColon, 117)                                                           \
  X(kLineBreak, 118)                                                       \
  X(kEllipsis, 119)                                                        \
  X(kOpenParenthesis, 120)                                                 \
  X(kCloseParenthesis, 121)                                                \
  /* The tip's first line: type, layer, linetype, colour. */               \
  X(kHeaderLine, 128)                                                      \
  /* Facts of the tip: words and printf line formats. */                   \
  X(kAreaAcresAndFeet, 129)                                                \
  X(kAreaFeetAndInches, 130)                                               \
  X(kArea, 131)                                                            \
  X(kAcres, 132)                                                           \
  X(kLength, 133)                                                          \
  X(kBearing, 134)                                                         \
  X(kAngle, 135)                                                           \
  X(kDeltaX, 136)                                                          \
  X(kDeltaY, 137)                                                          \
  X(kDeltaZ, 138)                                                          \
  X(kDiameter, 139)                                                        \
  X(kRadius, 140)                                                          \
  X(kIncludedAngle, 141)                                                   \
  X(kClosed, 142)                                                          \
  X(kOpen, 143)                                                            \
  X(kSegments, 144)                                                        \
  X(kConstantWidth, 145)                                                   \
  X(kVariableWidth, 146)                                                   \
  X(kCurveFit, 147)                                                        \
  X(kQuadSpline, 148)                                                      \
  X(kCubicSpline, 149)                                                     \
  X(kVolume, 150)                                                          \
  X(kSurfaceArea, 151)                                                     \
  X(kPerimeter, 152)                                                       \
  X(kXref, 153)                                                            \
  X(kXrefOverlay, 154)                                                     \
  X(kBlock, 155)                                                           \
  X(kScale, 156)                                                           \
  X(kScalePerAxis, 157)                                                    \
  X(kRotation, 158)                                                        \
  X(kImage, 159)                                                           \
  X(kImageAndPath, 160)                                                    \
  X(kImageDisplay, 161)                                                    \
  X(kRectangle, 162)                                                       \
  X(kPolygon, 163)                                                         \
  X(kClipped, 164)                                                         \
  X(kClippedBy, 165)                                                       \
  X(kTextContent, 166)                                                     \
  X(kStyle, 167)                                                           \
  X(kHeight, 168)                                                          \
  X(kWidthFactor, 169)                                                     \
  X(kScaleOneTo, 170)                                                      \
  X(kScaleRatio, 171)                                                      \
  X(kPerspective, 172)                                                     \
  X(kHiddenLinesRemoved, 173)                                              \
  X(kStyleOverride, 174)                                                   \
  X(kNoOverrides, 175)                                                     \
  X(kDefaultText, 176)                                                     \
  X(kTextOverride, 177)                                                    \
  X(kHyperlinkLine, 178)                                                   \
  X(kTag, 179)                                                             \
  X(kInvisible, 180)                                                       \
  X(kConstant, 181)                                                        \
  X(kPreset, 182)                                                          \
  X(kVerify, 183)                                                          \
  X(kElevation, 184)                                                       \
  /* Tip templates: the file, the VistrelTips command and its messages. */ \
  X(kTemplateFileName, 224)                                                \
  X(kTemplateFileMissing, 225)                                             \
  X(kTemplatesRead, 226)                                                   \
  X(kNoTemplateFile, 227)                                                  \
  X(kTipsKeywords, 228)                                                    \
  X(kTipsPrompt, 229)                                                      \
  X(kTipsBuiltin, 230)                                                     \
  X(kNothingUnderCursor, 231)                                              \
  X(kTipCopied, 232)                                                       \
  X(kTipHidden, 233)                                                       \
  X(kTemplatesClean, 234)

// A string-table id. Texts are asked for by these names only, so that a
// bare number cannot stand for a text.
enum class TextId : unsigned {
#define VISTREL_TEXT_ID_ENUMERATOR(name, number) name = (number),
  VISTREL_TEXT_IDS(VISTREL_TEXT_ID_ENUMERATOR)
#undef VISTREL_TEXT_ID_ENUMERATOR
};

// Every id of the table, in its order.
constexpr TextId kAllTextIds[] = {
#define VISTREL_TEXT_ID_ELEMENT(name, number) TextId::name,
    VISTREL_TEXT_IDS(VISTREL_TEXT_ID_ELEMENT)
#undef VISTREL_TEXT_ID_ELEMENT
};
