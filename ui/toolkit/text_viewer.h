#pragma once
// A read-only view of a text file's lines with two scroll bars, colour
// codes and tabs, in the normal 8-pixel font or the condensed 4-pixel one
// (chosen with the right mouse button or Alt+F10). It reloads itself when
// the file of its name is announced as rewritten, and prints the file.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/text_viewer_lines.h"
#include "ui/toolkit/view.h"

namespace velmo {

class MemoryBudget;
class TextFilePrinter;
class TProgram;
class TScrollBar;

// Option bits of a viewer.
inline constexpr std::uint8_t kViewerModal = 0x01;
inline constexpr std::uint8_t kViewerColourCodes = 0x02;

inline constexpr int kViewerNormalCharWidth = 8;
inline constexpr int kViewerCondensedCharWidth = 4;

// Broadcasts that announce a rewritten text file; infoPtr points to the
// file's name (a std::string). The second also brings its viewer to the front.
inline constexpr int cmTextFileChanged = 80;
inline constexpr int cmTextFileShow = 81;
// Prints the viewer's file.
inline constexpr int cmPrintTextFile = 1012;

inline constexpr std::uint8_t kViewerBackColour = 1;
inline constexpr std::uint8_t kViewerTextColour = 14;

// Where the viewer charges its lines and whom it asks to print; both may be
// null (no limit; printing is not available).
struct TextViewerServices {
  MemoryBudget* memory = nullptr;
  TextFilePrinter* printer = nullptr;
};

class TTextViewer : public TView {
 public:
  TTextViewer(const TRect& bounds, TScrollBar* horizontal, TScrollBar* vertical, int charWidth,
              int lineHeight, std::uint8_t options, TextViewerServices services);
  ~TTextViewer() override;

  // Reads the file (an empty name reads the current one again). A file that
  // cannot be opened is reported in an error box and leaves nothing loaded.
  bool LoadFile(TProgram& program, const std::string& name);

  const std::string& fileName() const { return fileName_; }
  const std::vector<std::string>& lines() const { return lines_; }
  bool loaded() const { return loaded_; }
  int charWidth() const { return charWidth_; }
  int lineHeight() const { return lineHeight_; }
  std::uint8_t viewerOptions() const { return options_; }
  int longestLine() const { return longest_; }
  int topLine() const { return top_; }
  int leftColumn() const { return left_; }
  // Whole columns and rows that fit the view.
  int columns() const;
  int rows() const;

  void setCharWidth(int width);
  void scrollTo(int column, int line);

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;
  void changeBounds(const TRect& bounds) override;

 private:
  void releaseLines();
  void updateLimits();
  void chooseFont();
  bool keyEvent(const TEvent& event);
  void fileAnnounced(const std::string& name, bool toFront);
  void print();

  TScrollBar* hBar_;
  TScrollBar* vBar_;
  int charWidth_;
  int lineHeight_;
  std::uint8_t options_;
  TextViewerServices services_;
  std::string fileName_;
  std::vector<std::string> lines_;
  std::int64_t charged_ = 0;
  bool loaded_ = false;
  int longest_ = 0;
  int top_ = 0;
  int left_ = 0;
};

// Names are the same file for the viewer when they agree without directory
// and extension, in upper case.
bool sameViewerFile(const std::string& a, const std::string& b);

}  // namespace velmo
