#pragma once
// Everything the application keeps for as long as the program runs:
// directories, options, language, screen mode, printer and keyboard settings.
// Owned by TMainApp and handed to whoever needs a part of it.

#include <cstdint>
#include <string>

#include "print/printer_settings.h"
#include "engine/random_source.h"
#include "model/core/text_pair.h"

namespace velmo {

enum class TranscoderMode : std::uint8_t { External = 0, Internal = 1 };

struct AppState {
  std::string homeDir;        // the program's directory, ending in the separator
  std::string tempDir;        // generated files; empty: next to the model file
  std::string workDir;        // made current at start-up; empty when not given
  std::string helpFileName;   // vhelp.hlp next to the program or in its share folder
  std::string modelDir;       // directory of the file chosen last for editing
  std::string graphFileName;  // the graph file the next graph-opening step opens
  std::string configFile;     // the configuration file read at start-up; empty when none
  bool w2k = false;

  bool loadResearchResults = false;
  bool runActive = false;
  // RND of every interactive run: seeded once when the program starts, so
  // later runs continue the sequence.
  RandomSource random = RandomSource(RandomSource::kStartSeed);

  Language language = Language::Russian;
  std::int16_t screenModeIndex = 1;
  std::int16_t secondPageAvailable = 0;
  PrinterSettings printer;
  // Where the printer's bytes go (see print/printer_device.h); empty: the
  // default file.
  std::string printerDevice;
  std::uint8_t configReserved = 0;
  TranscoderMode transcoderMode = TranscoderMode::External;
  bool cyrillicInput = false;

  std::int64_t startMemory = 0;  // free memory just before the application was built
};

}  // namespace velmo
