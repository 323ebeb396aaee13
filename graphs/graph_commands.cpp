/*
 * Turns the graph view's menu commands into reads and writes of its settings. For a radio command,
 * GraphRadioSetting gives the texts, CurrentRadioChoice the item to start on, and ApplyRadioChoice
 * stores the answer. CurrentProperties and ApplyProperties do the same for the title and for each
 * curve's visibility, scale and legend. Both Apply functions set Modified after writing.
 */
#include "graphs/graph_commands.h"

#include <algorithm>

#include "model/core/cp866.h"

namespace velmo {

namespace {

RadioSetting Setting(const char* title, std::initializer_list<const char*> items) {
  RadioSetting s{utf8ToCp866(title), {}};
  for (const char* item : items) s.Items.push_back(utf8ToCp866(item));
  return s;
}

}  // namespace

std::optional<RadioSetting> GraphRadioSetting(int command) {
  switch (command) {
    case cmGraphScaling:
      // An item's position is the value stored: choosing the second one, index 1, sets
      // ScaleSeparate to 1, so the order of the items matters.
      return Setting("Масштабирование графиков", {"Обшее", "Отдельное для каждого графика "});
    case cmGraphOrder:
      return Setting("Тип вывода (Order)",
                     {"Time    (по времени)", "Track   (фазовые траектории)", "Izometr (изометрия)"});
    case cmGraphAxes:
      return Setting("Оси координат", {"Есть", "Нет"});
    case cmGraphLegend:
      return Setting("Легенду", {"Рисовать", "Не рисовать"});
    case cmGraphAxesScale:
      return Setting("Соразмерность осей",
                     {"Одинаковый масштаб по всем осям", "Свой масштаб по каждой оси"});
    default:
      return std::nullopt;
  }
}

int CurrentRadioChoice(const TGraphView& view, int command) {
  const GraphSettings& s = view.Settings();
  switch (command) {
    case cmGraphScaling:
      return s.ScaleSeparate;
    case cmGraphOrder:
      return view.OrderMode == kOrderCarried ? kOrderAcsonometr : view.OrderMode;
    case cmGraphAxes:
      return s.AxesFlags & kAxesOff;
    case cmGraphLegend:
      return s.LegendOff;
    case cmGraphAxesScale:
      return s.AxesScaleSeparate;
    default:
      return 0;
  }
}

bool ApplyRadioChoice(TGraphView& view, int command, int chosen) {
  GraphSettings& s = view.Settings();
  const auto value = static_cast<std::uint8_t>(chosen);
  switch (command) {
    case cmGraphScaling:
      s.ScaleSeparate = value;
      break;
    case cmGraphOrder:
      // Tested before anything is written, so a refusal leaves the view as it was, Modified
      // included.
      if ((chosen == kOrderTrack && view.CurveCount < 2) || (chosen == kOrderIzometr && view.CurveCount < 3)) {
        return false;
      }
      // Going back to a mode of smaller groups shows every curve again.
      if (chosen < view.OrderMode) s.CurveVisible.fill(1);
      // Stored only after the comparison above, which needs the old mode. TrimCurveGroups hides
      // curves through the same CurveVisible flags, so without the refill they would stay hidden
      // in the smaller groups.
      view.OrderMode = value;
      break;
    case cmGraphAxes:
      // Replaces the kAxesOff bit alone; the zero-gap bits in the same byte steer DrawCurves and
      // must survive.
      s.AxesFlags = static_cast<std::uint8_t>((s.AxesFlags & ~kAxesOff) | (value & kAxesOff));
      break;
    case cmGraphLegend:
      s.LegendOff = value;
      break;
    case cmGraphAxesScale:
      s.AxesScaleSeparate = value;
      break;
    default:
      return false;
  }
  view.Modified = 1;
  return true;
}

std::optional<GraphProperties> CurrentProperties(const TGraphView& view) {
  if (view.CurveCount > kMaxPropertyCurves) return std::nullopt;
  const GraphSettings& s = view.Settings();
  GraphProperties p{view.GraphTitle(), {}};
  for (int i = 0; i < view.CurveCount; ++i) {
    // The scale arrays keep curve i at i + 1, whereas CurveVisible and the legends count from 0.
    const auto e = static_cast<std::size_t>(i) + 1;
    const float scale = s.CurveScale[e] != 0 ? s.CurveScale[e] : s.DisplayScale[e];
    p.Curves.push_back({s.CurveVisible[static_cast<std::size_t>(i)] != 0, scale, view.CurveLegend(i)});
  }
  return p;
}

void ApplyProperties(TGraphView& view, const GraphProperties& properties) {
  GraphSettings& s = view.Settings();
  view.SetGraphTitle(properties.Title);
  const int n = std::min<int>(view.CurveCount, static_cast<int>(properties.Curves.size()));
  for (int i = 0; i < n; ++i) {
    const CurveProperties& c = properties.Curves[static_cast<std::size_t>(i)];
    const auto e = static_cast<std::size_t>(i) + 1;
    s.CurveVisible[static_cast<std::size_t>(i)] = c.Visible ? 1 : 0;
    const auto scale = static_cast<float>(c.Scale);
    // An automatic factor of 2.5 accepted as shown over a stored 0 becomes the user factor;
    // entering 0 clears it again.
    if (scale != s.CurveScale[e]) s.CurveScale[e] = scale;
    view.SetCurveLegend(i, c.Legend);
  }
  view.Modified = 1;
}

}  // namespace velmo
