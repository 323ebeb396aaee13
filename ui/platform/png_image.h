#pragma once
// Indexed-colour PNG files of a canvas: its pixels as palette indices and
// its palette (16 entries at 4 bits a pixel for 16-colour canvases, 256 at 8
// bits otherwise), so that a picture read back equals the one written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/canvas.h"

namespace velmo {

// The PNG file bytes of the canvas; empty with *error set when libpng fails.
std::vector<std::uint8_t> encodePng(const Canvas& canvas, std::string* error);
// Writes the canvas as a PNG file through a temporary file in the same
// directory, so that a failed write leaves any earlier file as it was.
bool writePng(const Canvas& canvas, const std::filesystem::path& path, std::string* error);

// Reads an indexed-colour PNG (1, 2, 4 or 8 bits a pixel) into a canvas with
// 16 colours when the palette has at most 16 entries, else 256; the image's
// palette becomes the canvas palette. Anything else is refused with a
// message.
std::optional<Canvas> decodePng(std::span<const std::uint8_t> data, std::string* error);
std::optional<Canvas> readPng(const std::filesystem::path& path, std::string* error);

// A picture size of the command line, "WxH" (or "WXH"), each side within
// 64x48 ... 8192x8192; false for anything else.
bool parsePictureSize(std::string_view text, int& width, int& height);

}  // namespace velmo
