/*
 * Gathers the Russian error texts of the protocol language as compile-time constants, so that
 * parser and statement code name a message instead of spelling it. Some texts are whole messages;
 * others are fragments that the calling code joins around a name, a cell or a number. The order of
 * joining is fixed in that calling code, so the blanks and tildes at the edges of a fragment are
 * part of the finished sentence and have to survive an edit.
 */
#pragma once
// The texts of the protocol language and of the statements that use
// protocols, in UTF-8; converted with ru() where they are used.

namespace velmo::msg::protocol {

// Protocol files
inline constexpr const char* kRepeatedOutput = "повторное описание выходной переменной";
// Also given for a variable that DIM has declared but no assignment has reached yet, since OUTPUT
// accepts assigned variables only.
inline constexpr const char* kOutputUndefined = "выходная переменная должна быть определена ранее";
inline constexpr const char* kRepeatedVariable = "повторное описание переменной";
inline constexpr const char* kRepeatedConstant = "повторное описание константы";
inline constexpr const char* kBadConstant = "ошибка в описании константы";
inline constexpr const char* kTooManyIndices = "много индексов";
inline constexpr const char* kConstantUndeclared = "константа не описана";
inline constexpr const char* kConstantNotVariable = "должна быть константа, а не переменная";
// Refuses a formal index whose name is already a variable, or which is bound twice in one index
// list, as in A[i,i].
inline constexpr const char* kBadParameterName = "недопустимое имя параметра";
// Serves two cases: an index too large for 16 bits and an index that does not fit the declared
// extents.
inline constexpr const char* kOutOfBounds = "выход за границу массива";
inline constexpr const char* kRepeatedAssignment = "повторное присваивание";
inline constexpr const char* kNoAssignment = "неправильный оператор присваивания: нет \"=\"";
// This and the other kEndIn texts are phrases in the genitive, naming what the text broke off in;
// they do not read as messages alone.
inline constexpr const char* kEndInAssignment = "оператора присваивания";
inline constexpr const char* kOneElementNeeded = "должен быть описан один элемент массива";
inline constexpr const char* kTooManyElements = "много элементов описано";
inline constexpr const char* kArrayIncomplete = "массив не описан до конца";
inline constexpr const char* kMissingSemicolon = "пропущена \";\"";
inline constexpr const char* kMissingClose = "пропущена \")\"";
inline constexpr const char* kMissingOpen = "пропущена \"(\"";
inline constexpr const char* kMissingComma = "пропущена \",\"";
inline constexpr const char* kMissingBracket = "пропущена \"]\"";
inline constexpr const char* kEndInExpression = "выражения";
inline constexpr const char* kEndInFactor = "множителя";
inline constexpr const char* kEndInExponent = "показателя";
inline constexpr const char* kEndInParenthesis = "выражения. Нет \")\"";
inline constexpr const char* kEndInIndex = "индексного выражения";
inline constexpr const char* kEndInProtocol = "протокола";
inline constexpr const char* kUndefinedFunction = "неопределенная функция";
inline constexpr const char* kBadCharacter = "недопустимый символ";
// Nesting that would exhaust the stack of the compiler or the evaluator.
inline constexpr const char* kFormulaTooDeep = "слишком сложная формула";

// The MTree statement
inline constexpr const char* kMTreeNotFirst =
    "описание протокола MTREE следует размещать в самом начале текста";
// Joined as kAlreadyLoaded1, protocol name, kAlreadyLoaded2, file name; the tilde opened here is
// closed by the second fragment.
inline constexpr const char* kAlreadyLoaded1 = "протокол ~";
inline constexpr const char* kAlreadyLoaded2 = "~ уже загружен из файла ";
// Three fragments around two names, first the file and then the protocol, each name ending up
// between a pair of tildes.
inline constexpr const char* kFileMissing1 = "файл ~";
inline constexpr const char* kFileMissing2 = "~ для протокола ~";
inline constexpr const char* kFileMissing3 = "~ не найден";
inline constexpr const char* kSyntaxErrorInProtocol = "синтаксическая ошибка в протоколе";
// A constant reference to a cell that an assigned array does not have.
inline constexpr const char* kCellMissing1 = "не задано ";
// Follows the cell in both problem reports, the missing cell and the index out of bounds, and is
// itself followed by the protocol's name.
inline constexpr const char* kCellMissing2 = " в формулах ";

// Set, GET and Robot
inline constexpr const char* kUndefinedProtocol = "неопределенный протокол";
inline constexpr const char* kBadVariableName = "недопустимое имя переменной ";
inline constexpr const char* kUndefinedVariable = "неопределенное имя переменной";
inline constexpr const char* kLinkCountMissing = "в протоколе не найдено количество звеньев \"n\"";
// The largest allowed count is appended directly after the two dots, so no blank may follow them.
inline constexpr const char* kLinkCountRange = "допустимое количество звеньев n=1..";
// Completed with the cell that was looked for, for example A[1,2].
inline constexpr const char* kRobotCellMissing = "в протоколе не найдено ";

// Run time
inline constexpr const char* kEnginePrefix = "?VODuzid-F-";
inline constexpr const char* kNotGiven = "не задано ";
inline constexpr const char* kInFormulas = " в формулах ";
inline constexpr const char* kArithmetic = "Oшибка арифметики ";  // the O is Latin
inline constexpr const char* kRecursive = "формула определена через себя: ";
inline constexpr const char* kOutOfBoundsAt = "выход за границу массива ";
inline constexpr const char* kTooDeepAt = "слишком глубокая цепочка формул: ";
inline constexpr const char* kSingularInertia = "Матрица инерции вырождена";

}  // namespace velmo::msg::protocol
