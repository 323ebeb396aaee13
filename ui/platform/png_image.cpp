/*
 * Turns indexed canvases into PNG bytes and back with libpng, reads and writes such files, and
 * parses picture sizes. Encoding and decoding are each split in two: an outer function owns the
 * buffers, and an inner one makes the libpng calls behind a setjmp. When libpng fails, onError
 * stores the message in an ErrorState and jumps back to that setjmp, which frees the libpng
 * structures. The bytes pass through memory by way of Sink and Source, so the file functions only
 * add file access around the in-memory ones.
 */
#include "ui/platform/png_image.h"

#include "model/core/safe_file_write.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace velmo {
namespace {

// Larger pictures than any screen mode by far; refusing them keeps a
// damaged header from asking for gigabytes.
constexpr png_uint_32 kMaxSide = 8192;

// libpng reports errors through a handler that must not return; it jumps
// back to the setjmp in the caller. The message is kept for the caller.
struct ErrorState {
  // A plain array, so filling it in the handler creates no object whose destructor the jump would
  // skip.
  char message[256] = {};
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
  auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
  // Longer messages are cut to 255 characters and stay terminated.
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

// Warnings are dropped on purpose; without a handler of its own libpng would print them to stderr.
void onWarning(png_structp, png_const_charp) {}

struct Sink {
  std::vector<std::uint8_t>* bytes;
};

// libpng calls this many times for one picture; each piece is appended, so the vector grows in
// file order.
void writeBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  sink->bytes->insert(sink->bytes->end(), data, data + length);
}

// The vector already holds every byte, but a function must still be given: with a null one libpng
// falls back to its default flush, which takes the io pointer for a FILE.
void flushBytes(png_structp) {}

// A read position in bytes owned by the caller of decodePng. `at` never passes `size`, which the
// subtraction in readBytes relies on.
struct Source {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};

void readBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  // Comparing with the bytes left avoids an overflow in at + length. With size 100 and at 96, a
  // request for 8 finds only 4 left. png_error does not return, so the copy below is not reached.
  if (source->size - source->at < length) png_error(png, "the file ends too early");
  std::memcpy(out, source->data + source->at, length);
  source->at += length;
}

void setError(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
}

// The libpng calls of encodePng. Everything it changes after setjmp lives in
// the caller's frame, so a longjmp back here leaves no local in doubt.
bool encodeInto(const Canvas& canvas, std::vector<std::uint8_t>& bytes, ErrorState& state,
                std::vector<png_color>& palette, std::vector<png_bytep>& rows) {
  Sink sink{&bytes};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // The destroy call accepts null structures, so one branch serves both failures.
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    std::snprintf(state.message, sizeof state.message, "out of memory");
    return false;
  }
  // Returns 0 on the direct call and 1 when onError jumps here. png and info were set before this
  // point and do not change until they are destroyed, so they can still be freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, writeBytes, flushBytes);
  // Up to 16 colours fit 4-bit indices, so a 640-pixel row takes 320 bytes before compression; 256
  // colours take 640.
  png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()),
               static_cast<png_uint_32>(canvas.height()), palette.size() <= 16 ? 4 : 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  png_set_packing(png);  // one byte a pixel in, packed to 4 bits in the file
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Canvas& canvas, std::string* error) {
  std::vector<std::uint8_t> bytes;
  ErrorState state;
  const int colours = canvas.colourCount();
  std::vector<png_color> palette(static_cast<std::size_t>(colours));
  for (int i = 0; i < colours; ++i) {
    const Rgb& c = canvas.palette()[static_cast<std::size_t>(i)];
    palette[static_cast<std::size_t>(i)] = {c.r, c.g, c.b};
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(canvas.height()));
  for (int y = 0; y < canvas.height(); ++y) {
    // The row pointers lead straight into the canvas, without a copy. libpng wants them non-const,
    // but writing only reads through them.
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(canvas.row(y));
  }
  // On failure the vector may hold part of a file; it is dropped and an empty one returned, which
  // is how callers recognise the error.
  if (!encodeInto(canvas, bytes, state, palette, rows)) {
    setError(error, std::string("PNG writer: ") + state.message);
    return {};
  }
  return bytes;
}

bool writePng(const Canvas& canvas, const std::filesystem::path& path, std::string* error) {
  const std::vector<std::uint8_t> bytes = encodePng(canvas, error);
  // A finished PNG has at least its signature, so empty can only mean failure, and encodePng has
  // already set the message.
  if (bytes.empty()) return false;
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return writeFileSafely(path, data, error, SafeWriteSync::No, ".tmp");
}

namespace {

// The libpng calls of decodePng, kept apart for the same reason as
// encodeInto. Returns false with state.message or refusal set.
bool decodeInto(Source& source, ErrorState& state, std::optional<Canvas>& canvas,
                std::vector<png_bytep>& rows, std::string& refusal) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_read_struct(&png, &info, nullptr);
    refusal = "out of memory for the PNG reader";
    return false;
  }
  // A jump to here leaves refusal empty, which tells decodePng to report state.message as damage
  // instead.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // The signature test in decodePng did not advance the source, so libpng starts at byte 0 and
  // reads the signature itself.
  png_set_read_fn(png, &source, readBytes);
  // Must come before png_read_info, which checks the header against these limits.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int depth = png_get_bit_depth(png, info);
  png_colorp palette = nullptr;
  int paletteSize = 0;
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    refusal = "not an indexed-colour PNG file";
  } else if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    refusal = "interlaced PNG files are not read";
  } else if (png_get_PLTE(png, info, &palette, &paletteSize) == 0 || paletteSize < 1) {
    refusal = "the PNG file has no palette";
  }
  if (!refusal.empty()) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Spreads 1, 2 and 4-bit pixels to one byte each, the form the canvas rows hold.
  if (depth < 8) png_set_packing(png);
  png_read_update_info(png, info);

  // A palette of 16 entries gives a 16-colour canvas, one of 17 a 256-colour canvas. The size
  // limits above keep both sides within int.
  canvas.emplace(static_cast<int>(width), static_cast<int>(height), paletteSize <= 16 ? 16 : 256);
  // Entries the file does not define stay black.
  Palette colours{};
  for (int i = 0; i < paletteSize && i < 256; ++i) {
    colours[static_cast<std::size_t>(i)] = {palette[i].red, palette[i].green, palette[i].blue};
  }
  canvas->setPalette(colours);
  rows.resize(height);
  // libpng decodes directly into the canvas, which must therefore not be replaced until the image
  // is read.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = canvas->row(static_cast<int>(y));
  png_read_image(png, rows.data());
  // Reads on to the end chunk, so a file cut off after its pixels also fails.
  png_read_end(png, nullptr);
  // The palette pointer belongs to info and dies here; the colours were copied before, and only
  // the count is used below.
  png_destroy_read_struct(&png, &info, nullptr);

  // An index beyond the palette would not survive the next write; refuse it.
  for (std::uint8_t p : canvas->pixels()) {
    // With 3 palette entries in a 2-bit file a pixel can still hold 3, and 3 >= 3 is refused.
    if (p >= paletteSize) {
      refusal = "the PNG file uses a colour index beyond its palette";
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<Canvas> decodePng(std::span<const std::uint8_t> data, std::string* error) {
  // The length test comes first, so that the comparison does not read past a short buffer.
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) {
    setError(error, "not a PNG file");
    return std::nullopt;
  }
  Source source{data.data(), data.size(), 0};
  ErrorState state;
  std::optional<Canvas> canvas;
  std::vector<png_bytep> rows;
  std::string refusal;
  if (!decodeInto(source, state, canvas, rows, refusal)) {
    setError(error, refusal.empty() ? std::string("damaged PNG file: ") + state.message : refusal);
    return std::nullopt;
  }
  return canvas;
}

std::optional<Canvas> readPng(const std::filesystem::path& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    setError(error, "cannot open " + path.string());
    return std::nullopt;
  }
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal and does not set bad(); only a real read error does.
  if (file.bad()) {
    setError(error, "cannot read " + path.string());
    return std::nullopt;
  }
  std::string message;
  auto canvas = decodePng(data, &message);
  if (!canvas) setError(error, path.string() + ": " + message);
  return canvas;
}

bool parsePictureSize(std::string_view text, int& width, int& height) {
  const std::string copy(text);
  char separator = 0;
  char rest = 0;
  // The fourth conversion catches trailing text: "640x480" yields 3 items, "640x480a" yields 4 and
  // "640x" only 2. The outputs may have been changed even when the result is false.
  if (std::sscanf(copy.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3) return false;
  return (separator == 'x' || separator == 'X') && width >= 64 && height >= 48 && width <= 8192 &&
         height <= 8192;
}

}  // namespace velmo
