#pragma once
// The set of enabled commands. Only 0..255 can be disabled; every higher
// number always counts as enabled.

#include <bitset>
#include <initializer_list>

namespace velmo {

class TCommandSet {
 public:
  static constexpr int kCount = 256;

  // Every command enabled.
  TCommandSet() { bits_.set(); }
  static TCommandSet none() {
    TCommandSet s;
    s.bits_.reset();
    return s;
  }

  bool has(int command) const { return command < 0 || command >= kCount || bits_.test(command); }
  void enable(int command);
  void disable(int command);
  void enableRange(int first, int last);
  void disableRange(int first, int last);
  void enable(std::initializer_list<int> commands);
  void enable(const TCommandSet& other) { bits_ |= other.bits_; }
  void disable(const TCommandSet& other) { bits_ &= ~other.bits_; }

  friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

 private:
  std::bitset<kCount> bits_;
};

}  // namespace velmo
