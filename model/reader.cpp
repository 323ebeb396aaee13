/*
 * Turns a file text or a short string into characters and tokens. Token readers work on the
 * look-ahead character and move it with advance, which goes through nextChar to readCharacter and
 * drops comments on the way. Position, echo and end state live in the ReaderState of the model
 * context. An error sets CompileError in the scope; the reading loops stop on it and later errors
 * are ignored, so the first message stands. After either start function the look-ahead is a blank,
 * and the first advance fetches the first real character.
 */
#include "model/reader.h"

#include "model/core/cp866.h"
#include "model/core/real48.h"
#include "model/core/text_encoding.h"
#include "model/model_messages.h"

namespace velmo {

namespace {

constexpr char kLineBreak[] = "\r\n";
constexpr unsigned char kEndOfFileMark = 26;  // Ctrl-Z ends a text file

}  // namespace

void Reader::startFile(std::string text) {
  r_ = ReaderState{};
  r_.fromFile = true;
  DecodedText decoded = decodeText(text);
  r_.fileText = std::move(decoded.text);
  // Only the first character without a code page 866 form is remembered; readCharacter reports it
  // on reaching it, so that the error has the right position.
  if (decoded.firstUnmapped) {
    r_.unmappedAt = decoded.firstUnmapped->offset;
    r_.unmapped = decoded.firstUnmapped->character;
  }
  c_.ErrorLine = 0;
  c_.ErrorColumn = 0;
}

void Reader::startString(std::string text) {
  r_ = ReaderState{};
  r_.buffer = std::move(text);
  // In string mode linePos is the 1-based index of the next character, hence 1 here and not 0.
  r_.linePos = 1;
}

void Reader::restartAt(long position) {
  while (!atEnd() && !failed() && r_.charCount < position) advance();
}

// Looks at the next unread byte, not at the look-ahead character.
bool Reader::atLineEnd() const {
  if (!r_.fromFile || r_.filePos >= r_.fileText.size()) return false;
  const char c = r_.fileText[r_.filePos];
  return c == '\r' || c == '\n';
}

void Reader::listingWrite(std::string_view text) {
  if (r_.fromFile && c_.root && c_.root->listing) c_.root->listingFile.write(text);
}

// A character goes into the listing once it is consumed, so that text the
// compiler adds about a statement (the computed value of a formula) lands
// before the character that ends it.
void Reader::flushEcho() {
  if (!r_.echoPending) return;
  r_.echoPending = false;
  const char echo = static_cast<char>(r_.current);
  listingWrite(std::string_view(&echo, 1));
}

// Fetches one character without regard to comments. A line break never becomes current: it is
// passed over here and shows only in the counters and the listing.
void Reader::readCharacter() {
  if (r_.exhausted) return;
  if (r_.fromFile) {
    flushEcho();
    while (atLineEnd()) {
      const char c = r_.fileText[r_.filePos++];
      // CR LF is one break; a lone CR or LF is one as well.
      if (c == '\r' && r_.filePos < r_.fileText.size() && r_.fileText[r_.filePos] == '\n') {
        ++r_.filePos;
      }
      r_.linePos = 0;
      c_.ErrorColumn = 0;
      ++c_.ErrorLine;
      // Each break counts 2 however it is written. In "A", line break, "B", the count is 1 after A
      // and 4 after B.
      r_.charCount += 2;
      listingWrite(kLineBreak);
    }
    if (r_.filePos >= r_.fileText.size() ||
        static_cast<unsigned char>(r_.fileText[r_.filePos]) == kEndOfFileMark) {
      // The end is noticed only when a character beyond the last is asked for. The Ctrl-Z mark
      // ends the text like the real end and is not consumed.
      r_.exhausted = true;
      r_.current = ' ';
      return;
    }
    // Must be compared before filePos moves on.
    const bool unmapped = r_.filePos == r_.unmappedAt;
    r_.current = static_cast<unsigned char>(r_.fileText[r_.filePos++]);
    ++c_.ErrorColumn;
    ++r_.charCount;
    r_.echoPending = true;
    ++r_.linePos;
    if (unmapped) reportError(ru(msg::kNoCp866Form1) + codePointName(r_.unmapped) + ru(msg::kNoCp866Form2));
    return;
  }
  if (r_.linePos > static_cast<std::int32_t>(r_.buffer.size())) {
    r_.exhausted = true;
    r_.current = ' ';
    return;
  }
  r_.current = static_cast<unsigned char>(r_.buffer[static_cast<std::size_t>(r_.linePos - 1)]);
  ++c_.ErrorColumn;
  ++r_.charCount;
  ++r_.linePos;
}

// Skips the comment that starts at the current '{', inner comments included.
// Counted, not recursive, so no depth of nesting can exhaust the stack.
bool Reader::skipComment() {
  // For "{a{b}c}" the depth runs 1, 2, 1, 0. On success the closing brace is still current, so the
  // caller has to read on.
  long depth = 1;
  while (depth > 0 && !failed()) {
    readCharacter();
    if (atEnd()) {
      endOfText(msg::kEndInComment);
      return false;
    }
    if (r_.current == '{') ++depth;
    if (r_.current == '}') --depth;
  }
  return !failed();
}

void Reader::nextChar() {
  readCharacter();
  // A loop, because one comment may directly follow another.
  while (!atEnd() && r_.current == '{') {
    if (!skipComment()) return;
    readCharacter();
  }
}

void Reader::advance() {
  if (r_.current == '{' && !atEnd()) {
    if (!skipComment()) return;
  }
  nextChar();
}

void Reader::skipBlanks() {
  while ((isBlank(r_.current) || r_.current == '{') && !atEnd() && !failed()) advance();
}

void Reader::skip() {
  skipBlanks();
  advance();
  skipBlanks();
}

// False covers both the closing character and an error, so callers need failed() to tell them
// apart.
bool Reader::expect(char closing) {
  skipBlanks();
  if (!atEnd() && r_.current == ',') {
    skip();
    return true;
  }
  if (!atEnd() && r_.current == static_cast<unsigned char>(closing)) {
    skip();
    return false;
  }
  reportError(ru(msg::kMissingCharacter) + '"' + closing + '"');
  return false;
}

std::string Reader::readName() {
  std::string name(6, ' ');
  skipBlanks();
  if (failed()) return name;
  if (atEnd() || !isNameLetter(r_.current)) {
    reportError(ru(msg::kBadName));
    return name;
  }
  std::size_t length = 0;
  auto lineOfLastCharacter = c_.ErrorLine;
  while (!atEnd() && !failed() && isNameCharacter(r_.current)) {
    // Characters after the sixth are consumed but dropped.
    if (length < 6) name[length++] = static_cast<char>(r_.current);
    lineOfLastCharacter = c_.ErrorLine;
    advance();
  }
  // A name that runs into the end of the file is cut off; one ended by the
  // file's last line break is complete.
  if (r_.fromFile && atEnd() && !failed() && c_.ErrorLine == lineOfLastCharacter) {
    endOfText(msg::kEndInName);
  }
  return name;
}

int Reader::readInteger() {
  std::uint16_t result = 0;
  skipBlanks();
  if (checkNumberEnd()) return 0;
  if (!isDigit(r_.current)) {
    reportError(ru(msg::kBadNumber));
    return 0;
  }
  while (!atEnd() && !failed() && isDigit(r_.current)) {
    // Wraps at 16 bits without an error: 40000 is returned as -25536.
    result = static_cast<std::uint16_t>(result * 10 + (r_.current - '0'));
    advance();
  }
  if (!failed()) checkNumberEnd();
  return static_cast<std::int16_t>(result);
}

// Rounds to a 48-bit real after each step, so a result carries the rounding of every intermediate
// value. On overflow the error is reported and false returned.
bool Reader::storeReal(long double& value, long double next) {
  bool overflow = false;
  value = Real48::round(next, &overflow);
  if (overflow) reportError(ru(msg::kNumberTooLarge));
  return !overflow;
}

// Blanks before the number are not skipped here. Text that ends right after the digits, or after
// blanks following them, is an error, so a string needs a closing character; only a final % may be
// last.
long double Reader::readNumber() {
  long double value = 0;
  if (checkNumberEnd()) return 0;
  if (r_.current != '.') {
    while (!atEnd() && !failed() && isDigit(r_.current)) {
      if (!storeReal(value, value * 10 + (r_.current - '0'))) return 0;
      advance();
    }
  }
  if (failed() || checkNumberEnd()) return 0;
  if (r_.current == '.') {
    advance();
    // The weight of the next digit: ".25" adds 2 times 0.1, then 5 times 0.01.
    long double scale = Real48::round(0.1L);
    while (!atEnd() && !failed() && isDigit(r_.current)) {
      storeReal(value, value + scale * (r_.current - '0'));
      scale = Real48::round(scale * 0.1L);
      advance();
    }
    if (failed() || checkNumberEnd()) return 0;
  }
  if (r_.current == 'E' || r_.current == 'e') {
    advance();
    if (failed() || checkNumberEnd()) return 0;
    const bool minus = r_.current == '-';
    if (r_.current == '+' || r_.current == '-') advance();
    if (failed() || checkNumberEnd()) return 0;
    const int exponent = readInteger();
    if (failed()) return 0;
    // Applied by repeated multiplication, each product stored as a real.
    for (int i = 0; i < exponent && value != 0; ++i) {
      if (!storeReal(value, value * (minus ? Real48::round(0.1L) : 10.0L))) return 0;
    }
  }
  skipBlanks();
  if (failed() || checkNumberEnd()) return 0;
  if (r_.current == '%') {
    advance();
    // The percent sign converts degrees to radians: 90% gives about 1.5708.
    storeReal(value, value * Real48::round(0.0174533L));
  }
  return failed() ? 0 : value;
}

// A semicolon stops the reading too. The stopping character stays current for the caller.
std::string Reader::readUpTo(char stop) {
  std::string result;
  while (!atEnd() && !failed() && r_.current != ';' &&
         r_.current != static_cast<unsigned char>(stop)) {
    if (r_.current != '{') result += static_cast<char>(r_.current);
    advance();
  }
  return result;
}

bool Reader::checkNumberEnd() {
  if (!atEnd()) return false;
  if (!failed()) endOfText(msg::kEndInNumber);
  return true;
}

void Reader::endOfText(const char* what) {
  if (failed()) return;
  c_.scope->CompileError = true;
  listingWrite(kLineBreak);
  listingWrite(ru(msg::kEndOfFileWhileReading));
  listingWrite(ru(what));
  listingWrite(kLineBreak);
  // The listing line alone would leave the user without a message.
  c_.setMessage(ru(msg::kEndOfText) + ru(what));
}

void Reader::reportError(const std::string& message) { reportErrorAt(message, r_.linePos); }

void Reader::reportErrorAt(const std::string& message, int column) {
  if (failed()) return;
  // The current character must reach the listing before the rest of its line.
  flushEcho();
  if (r_.fromFile && c_.root && c_.root->listing) {
    std::string rest;
    // Copies the rest of the statement, up to a semicolon or the line's end. This moves filePos,
    // so reading cannot resume where the error occurred.
    while (r_.filePos < r_.fileText.size()) {
      const char c = r_.fileText[r_.filePos];
      if (c == '\r' || c == '\n' || static_cast<unsigned char>(c) == kEndOfFileMark) break;
      rest += c;
      ++r_.filePos;
      if (c == ';') break;
    }
    listingWrite(rest);
    listingWrite(kLineBreak);
    // Column 5 gives four blanks, which puts the caret under the fifth character.
    listingWrite(std::string(static_cast<std::size_t>(column > 1 ? column - 1 : 0), ' '));
    listingWrite("^");
    listingWrite(kLineBreak);
    listingWrite(ru(msg::kFatalPrefix));
    listingWrite(message);
  }
  c_.setMessage(message);
  c_.ErrorColumn = static_cast<std::int16_t>(column);
  c_.scope->CompileError = true;
}

}  // namespace velmo
