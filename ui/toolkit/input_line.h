#pragma once
// One-line text input. Typing replaces the whole text when it was selected
// on getting the focus; Left, Right, Home, End, Backspace and Del edit as
// usual. Number inputs check their text when the dialog is confirmed and
// refuse a text that is not a number within their range, with a message
// saying what is allowed.

#include <optional>
#include <string>

#include "ui/toolkit/view.h"

namespace velmo {

class TInputLine : public TView {
 public:
  TInputLine(const TRect& bounds, int maxLength);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  int maxLength() const { return maxLength_; }
  int cursorPos() const { return pos_; }

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;
  void setState(std::uint16_t flag, bool enable) override;
  bool valid(int command) override;

 protected:
  // Whether the text is acceptable; otherwise `why` says what is allowed.
  virtual bool checkText(std::string& why) const;

 private:
  void insertChar(char c);
  std::string text_;
  int maxLength_;
  int pos_ = 0;
  int first_ = 0;
  bool selectedAll_ = false;
};

class TIntInputLine : public TInputLine {
 public:
  TIntInputLine(const TRect& bounds, long min, long max);
  std::optional<long> value() const;
  void setValue(long v);

 protected:
  bool checkText(std::string& why) const override;

 private:
  long min_;
  long max_;
};

class TRealInputLine : public TInputLine {
 public:
  TRealInputLine(const TRect& bounds, double min, double max);
  std::optional<double> value() const;
  void setValue(double v);

 protected:
  bool checkText(std::string& why) const override;

 private:
  double min_;
  double max_;
};

// The number of a text, when the whole text (blanks around aside) is one.
std::optional<long> parseInteger(const std::string& text);
std::optional<double> parseReal(const std::string& text);

}  // namespace velmo
