/*
 * Code page 866 character mapping for typing Cyrillic on a Latin keyboard. A detector fed raw port
 * bytes flips a flag owned by its caller, and the key translation reads that flag to decide
 * whether to replace a character. Hot-key matching goes the opposite way, from a Cyrillic letter
 * to the Latin one on the same key.
 */
#include "app/keyboard_transcoder.h"

#include "model/core/cp866.h"

namespace velmo {

const TranscoderTables& transcoderTables() {
  static const TranscoderTables tables{
      std::string("QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>qwertyuiop[]asdfghjkl;'zxcvbnm,."),
      utf8ToCp866("ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮйцукенгшщзхъфывапролджэячсмитьбю"),
      utf8ToCp866("!Э#;:.э()*+б-ю/0123456789ЖжБ=Ю?\""
                  "ФИСВУАПРШОЛДЬТЩЗЙКЫЕГМЦЧНЯх\\ъ,_~фисвуапршолдьтщзйкыегмцчняХ|Ъ~"),
  };
  return tables;
}

// Watches the Shift that would change the current state: right while typing Latin, left while
// typing Cyrillic. Make followed by break completes the tap; any other key in between disarms it,
// so Shift held for a capital letter does not switch.
bool ShiftTapToggle::feed(std::uint8_t byte, bool& cyrillicInput) {
  const std::uint8_t watched = cyrillicInput ? kScanLeftShift : kScanRightShift;
  bool completed = false;
  if (byte == watched) {
    // A make code right after the break prefix is how some keyboards end
    // the press; otherwise it starts one (repeats while held keep it armed).
    completed = armed_ && afterPrefix_;
    armed_ = !completed;
    afterPrefix_ = false;
  } else if (armed_) {
    if (byte == kBreakPrefix) {
      afterPrefix_ = true;
    } else {
      completed = byte == (watched | kBreakBit);
      armed_ = false;
      afterPrefix_ = false;
    }
  }
  if (completed) {
    cyrillicInput = !cyrillicInput;
    armed_ = false;
  }
  return completed;
}

unsigned char transcodeCharacter(unsigned char c) {
  if (c < 33 || c > 126) return c;
  // 'A' is 65, so index 32 gives Ф.
  return static_cast<unsigned char>(transcoderTables().transcoding[c - 33]);
}

std::uint16_t TranscodeKey(std::uint16_t key, TranscoderMode mode, bool cyrillicInput) {
  if (mode != TranscoderMode::Internal || !cyrillicInput) return key;
  const unsigned char c = static_cast<unsigned char>(key & 0xFF);
  return static_cast<std::uint16_t>((key & 0xFF00) | transcodeCharacter(c));
}

unsigned char HotKeyLetter(unsigned char c) {
  const unsigned char upper = foldUpper(c);
  const TranscoderTables& tables = transcoderTables();
  std::size_t at = tables.cyrillicRow.find(static_cast<char>(upper));
  if (at == std::string::npos) return upper;
  return static_cast<unsigned char>(tables.latinRow[at]);
}

}  // namespace velmo
