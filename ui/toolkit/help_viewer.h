#pragma once
// The help viewer: a window showing one topic of the help file in the
// program's language, its paragraphs wrapped to the window's width. Tab and Shift+Tab move between the cross references,
// Enter (or a click) follows one, Alt+F1 goes back to the topic shown
// before, arrows and page keys scroll, Esc leaves. The topics seen stay in
// the program's help history, so that Alt+F1 works across calls.

#include <string>
#include <vector>

#include "ui/toolkit/help_file.h"
#include "ui/toolkit/window.h"

namespace velmo {

class TProgram;
class TScrollBar;

// Help context of the viewer (the status line's help definition).
inline constexpr int hcHelpViewer = 2;

class THelpViewer : public TView {
 public:
  // `language` holds until the viewer belongs to a program, whose
  // language it then follows.
  THelpViewer(const TRect& bounds, const HelpFile& help, std::vector<int>& history,
              TScrollBar* vertical, Language language = Language::English);

  // Shows a topic and remembers it; false (nothing changes) when the file
  // has no such topic.
  bool showTopic(int number);
  // Back to the topic before the current one; false when there is none.
  bool previousTopic();
  int currentTopic() const { return topic_; }
  const HelpPage& page() const { return page_; }
  int selectedLink() const { return link_; }
  int topLine() const { return top_; }

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;

 private:
  void layout();
  // Lays the topic out anew when the language or the width has changed
  // since it was laid out.
  void followLanguageAndWidth();
  int columns() const;
  Language shownLanguage() const;
  void scrollTo(int line);
  int rows() const;

  const HelpFile& help_;
  std::vector<int>& history_;
  TScrollBar* bar_;
  int topic_ = -1;
  HelpPage page_;
  int link_ = -1;
  int top_ = 0;
  Language laidOutLanguage_ = Language::English;
  int laidOutColumns_ = 0;
  Language ownLanguage_;
};

class THelpWindow : public TWindow {
 public:
  THelpWindow(const TRect& bounds, const HelpFile& help, std::vector<int>& history,
              Language language = Language::English);
  THelpViewer* viewer() const { return viewer_; }
  void handleEvent(TEvent& event) override;

 private:
  THelpViewer* viewer_;
};

// What the application calls: cmHelp shows `topic` (with 0 the contents),
// cmPrevHelp the topic before the last one shown. The help file is read
// each time; a missing or damaged file gives an error box.
void helpViewer(TProgram& program, int command, int topic, const std::string& helpFileName);

}  // namespace velmo
