#pragma once
// A view that holds other views. Subviews are kept back to front: the last
// one is drawn last and lies on top. Keys and commands go to the current
// (focused) subview with pre- and post-processing views around it; mouse
// events go to the topmost subview under the pointer; broadcasts go to all.

#include <functional>
#include <memory>
#include <vector>

#include "ui/toolkit/view.h"

namespace velmo {

class TGroup : public TView {
 public:
  explicit TGroup(const TRect& bounds);
  ~TGroup() override;

  template <class T>
  T* insert(std::unique_ptr<T> view) {
    T* raw = view.get();
    insertView(std::unique_ptr<TView>(std::move(view)));
    return raw;
  }
  // Takes a subview out and hands it back.
  std::unique_ptr<TView> remove(TView* view);
  // Takes a subview out and deletes it once no handler can be running in it
  // (at once when the group belongs to no program).
  void destroy(TView* view);

  const std::vector<std::unique_ptr<TView>>& subviews() const { return subviews_; }
  TView* current() const { return current_; }
  void setCurrent(TView* view);
  // Moves the focus to the next (or previous) selectable subview in the
  // order of insertion, wrapping around.
  void selectNext(bool backwards);
  // Puts a subview in front of all others.
  void makeFirst(TView* view);
  // Puts a subview behind all others.
  void makeLast(TView* view);
  // Both walk a copy, so the callee may insert, remove or close subviews; a
  // view that has left the group by its turn is skipped.
  TView* firstThat(const std::function<bool(TView*)>& test) const;  // front first
  void forEach(const std::function<void(TView*)>& action) const;    // back first
  bool holds(const TView* view) const;

  void handleEvent(TEvent& event) override;
  bool valid(int command) override;
  int getHelpCtx() const override;
  std::string hint() const override;
  void draw(Canvas& canvas) override;
  void changeBounds(const TRect& bounds) override;
  void endModal(int command) override;
  int execute() override;
  // Runs a subview modally: the focus and the command set are restored when
  // it ends. Returns the command that ended it.
  int execView(TView* view);
  int endState() const { return endState_; }

  enum class Phase { Focused, PreProcess, PostProcess };
  // Which round of a key or command dispatch is running.
  Phase currentPhase() const { return phase_; }
  void setEndState(int command) { endState_ = command; }

  // Drawing into the group's own canvas, for buffered groups.
  Canvas* buffer() { return buffer_.get(); }
  bool bufferDirty() const { return bufferDirty_; }
  void markBufferDirty() { bufferDirty_ = true; }
  // Brings the buffer up to date (a full repaint when marked dirty).
  void updateBuffer();

 protected:
  // Paints the group's own background; the subviews follow.
  virtual void drawBackground(Canvas& canvas);
  void drawSubviews(Canvas& canvas);
  virtual void eventError(TEvent&) {}
  void insertView(std::unique_ptr<TView> view);

  Phase phase_ = Phase::Focused;

 private:
  void dispatch(TView* view, TEvent& event);
  std::vector<TView*> snapshot() const;

  std::vector<std::unique_ptr<TView>> subviews_;
  TView* current_ = nullptr;
  int endState_ = 0;
  std::unique_ptr<Canvas> buffer_;
  bool bufferDirty_ = true;
};

}  // namespace velmo
