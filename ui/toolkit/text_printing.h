#pragma once
// The text viewer prints its file through this interface; the printer's part
// of the program provides the real one. Without it the user is told that
// printing is not available.

#include <string>

namespace velmo {

class TProgram;

// What becomes of the file after printing.
enum class PrintedFileDisposal : int { Keep = 0, Empty = 1, Delete = 2 };

class TextFilePrinter {
 public:
  virtual ~TextFilePrinter() = default;
  // Prints the file line by line; 0, or the code of the first failure.
  // With showBox a wait box names the file while it prints.
  virtual int PrintTextFile(TProgram& program, const std::string& name, PrintedFileDisposal disposal,
                            bool showBox) = 0;
};

// Says in a message box that printing is not available, and prints nothing.
class PrintingNotAvailable : public TextFilePrinter {
 public:
  int PrintTextFile(TProgram& program, const std::string& name, PrintedFileDisposal disposal,
                    bool showBox) override;
};

// The code PrintingNotAvailable returns.
inline constexpr int kPrintingNotAvailable = -1;

}  // namespace velmo
