#pragma once
// What the compiler needs of a graph window: the settings that OUTPUT and the
// graph statements write. The application implements it on its graph view;
// tests substitute a recording fake. The engine extends it with its own
// recording interface.

#include <string>

namespace velmo {

enum class OrderMode { Time = 0, Track = 1, Izometr = 2, Acsonometr = 3 };

class GraphTarget {
 public:
  virtual ~GraphTarget() = default;

  virtual void setOrderMode(OrderMode mode) = 0;
  virtual OrderMode orderMode() const = 0;
  virtual void setScaleSeparate(bool separate) = 0;
  virtual void setAxesScaleSeparate(bool separate) = 0;
  virtual void setLegendOff(bool off) = 0;
  virtual void setAxesOff(bool off) = 0;
  virtual void SetGraphTitle(std::string title) = 0;  // code page 866
  // Curves are counted from 0, as graphs are; a curve beyond the window's
  // curves is not written.
  virtual void SetCurveLegend(int curve, std::string legend) = 0;
  virtual const std::string& CurveLegend(int curve) const = 0;
  virtual void setCurveScale(int curve, float scale) = 0;
};

}  // namespace velmo
