#pragma once
// Small drawing helpers shared by the views: rectangles given as TRect
// (viewport-relative, far corner excluded) and texts with `~` markup in the
// 8x8 screen font.

#include <cstdint>
#include <string_view>

#include "ui/toolkit/geometry.h"

namespace velmo {

class Canvas;

inline constexpr int kCharWidth = 8;
inline constexpr int kCharHeight = 8;

// Colours of the toolkit's views (indices of the 16-colour palette).
namespace ui_colour {
inline constexpr std::uint8_t kMenuBack = 7;
inline constexpr std::uint8_t kMenuText = 0;
inline constexpr std::uint8_t kMenuHot = 4;
inline constexpr std::uint8_t kMenuSelectedBack = 2;
inline constexpr std::uint8_t kMenuDisabled = 8;
inline constexpr std::uint8_t kBevelLight = 15;
inline constexpr std::uint8_t kBevelDark = 8;
inline constexpr std::uint8_t kTitleActiveBack = 1;
inline constexpr std::uint8_t kTitleActiveText = 15;
inline constexpr std::uint8_t kTitleInactiveBack = 8;
inline constexpr std::uint8_t kTitleInactiveText = 7;
inline constexpr std::uint8_t kDialogBack = 7;
inline constexpr std::uint8_t kDialogText = 0;
inline constexpr std::uint8_t kEditorBack = 1;
inline constexpr std::uint8_t kEditorText = 14;
inline constexpr std::uint8_t kSelectionBack = 3;
inline constexpr std::uint8_t kSelectionText = 15;
inline constexpr std::uint8_t kInputBack = 1;
inline constexpr std::uint8_t kInputText = 15;
inline constexpr std::uint8_t kButtonBack = 2;
inline constexpr std::uint8_t kButtonText = 0;
inline constexpr std::uint8_t kButtonDefaultText = 15;
inline constexpr std::uint8_t kButtonHot = 14;
inline constexpr std::uint8_t kListBack = 3;
inline constexpr std::uint8_t kListText = 0;
inline constexpr std::uint8_t kListFocusBack = 2;
inline constexpr std::uint8_t kListFocusText = 15;
inline constexpr std::uint8_t kFocusText = 15;
inline constexpr std::uint8_t kLinkText = 14;
inline constexpr std::uint8_t kLinkFocusBack = 2;
}  // namespace ui_colour

void fillRect(Canvas& canvas, const TRect& r, std::uint8_t colour);
void frameRect(Canvas& canvas, const TRect& r, std::uint8_t colour);
// Light top and left edges, dark bottom and right (raised), or the reverse.
void bevelRect(Canvas& canvas, const TRect& r, bool raised);
void drawText(Canvas& canvas, int x, int y, std::string_view text, std::uint8_t colour);
// Text with `~` stretches in `highlight`.
void drawMarkup(Canvas& canvas, int x, int y, std::string_view text, std::uint8_t normal,
                std::uint8_t highlight);
// Pixel width of a text without its tildes.
int markupWidth(std::string_view text);

}  // namespace velmo
