#pragma once
// The character reader and its token readers, shared by the model compiler,
// the protocol compiler and the parsing of short texts. One character of
// look-ahead; comments (nested braces) are skipped before any token reader
// sees them; every character read from a file is echoed into the listing.

#include <string>
#include <string_view>

#include "model/model_context.h"

namespace velmo {

class Reader {
 public:
  explicit Reader(ModelContext& context) : c_(context), r_(context.reader) {}

  // Reads `text` as the file; line, column and character count start at 0.
  void startFile(std::string text);
  // Reads `text` in string mode (no listing, no line breaks).
  void startString(std::string text);
  // Advances until the end or until the character count reaches `position`.
  void restartAt(long position);

  unsigned char current() const { return r_.current; }
  bool atEnd() const { return r_.exhausted; }
  bool atLineEnd() const;
  bool failed() const { return c_.scope->CompileError; }

  void nextChar();
  void advance();
  void skipBlanks();
  void skip();
  // True when a comma was consumed; false at `closing` (consumed) or after
  // reporting the missing character.
  bool expect(char closing);

  std::string readName();  // always 6 characters, padded with blanks
  int readInteger();       // 16-bit
  long double readNumber();  // a 48-bit real
  std::string readUpTo(char stop);

  void reportError(const std::string& message);
  // The same with the caret and ErrorColumn at `column` of the current line.
  void reportErrorAt(const std::string& message, int column);
  // Writes the current character to the listing if it is not there yet.
  void flushEcho();
  int linePos() const { return r_.linePos; }
  long charCount() const { return r_.charCount; }
  // The end-of-text error while reading `what` (a comment, a name, a number).
  void endOfText(const char* what);
  // True (after reporting the end-of-text error for a number) at the end.
  bool checkNumberEnd();

  void listingWrite(std::string_view text);

 private:
  void readCharacter();
  bool skipComment();
  bool storeReal(long double& value, long double next);

  ModelContext& c_;
  ReaderState& r_;
};

// Classes of characters (code page 866).
inline bool isBlank(unsigned char c) { return c <= 32; }
inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace velmo
