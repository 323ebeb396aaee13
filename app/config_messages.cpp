/*
 * Builds the message box texts for a configuration file that is invalid, missing or cannot be
 * written, converting the UTF-8 literals to code page 866.
 */
#include "app/config_messages.h"

#include "app/config_file.h"
#include "model/core/cp866.h"

namespace velmo {
namespace {

constexpr char kCentre[] = "\x03";

}  // namespace

std::string configInvalidAtStartMessage(const std::string& path) {
  return kCentre + utf8ToCp866("Недопустимый формат файла конфигурации ") +
         (path.empty() ? std::string(kConfigFileName) : path);
}

std::string configInvalidMessage() {
  return kCentre + utf8ToCp866("Недопустимый формат файла конфигурации");
}

std::string configNotFoundMessage() {
  return kCentre + utf8ToCp866("Файл конфигурации ") + kConfigFileName +
         utf8ToCp866(" не найден");
}

TextPair configWriteFailedMessage() {
  // The literals are split after the control character because a hex escape takes every hex digit
  // that follows, and the C of Cannot is one.
  return TextPair::fromUtf8("\x03" "Cannot write the configuration file VELMO.CFG",
                            "\x03" "Не удалось записать файл конфигурации VELMO.CFG");
}

}  // namespace velmo
