// The designer's text font: the desktop's, with Chinese drawn in Simplified Chinese forms.
#pragma once

#include <QFont>

namespace valdeen {

// The face that Chinese characters fall back to, whatever the locale: left to fontconfig, a
// non-Chinese locale gets the Japanese forms of the same characters.
inline constexpr const char* kChineseFace = "Noto Sans CJK SC";

// `desktop` with the Simplified Chinese face as the first fallback for characters it lacks.
QFont UiFont(const QFont& desktop);

}  // namespace valdeen
