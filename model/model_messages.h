/*
 * Keeps the wording of the compiler's diagnostics and listing apart from the code that raises
 * them. A constant is a pointer to an unconverted UTF-8 literal, so ru() has to run before the
 * text reaches anything that expects code page 866, such as the title of
 * ModelHost::AskSignalLevel. Many texts are fragments: names ending in 1 and 2 are halves of one
 * sentence, and a tilde marks a seam in it. ru() only changes the encoding, so joining the
 * fragments is left to the caller.
 */
#pragma once
// The texts of the model language's messages, written here in UTF-8 and
// converted to code page 866 where they are used (ru()).

#include <string>
#include <string_view>

namespace velmo {

// Code page 866 of a UTF-8 text.
std::string ru(std::string_view utf8);

namespace msg {

inline constexpr const char* kNotEnoughMemory = "Мало памяти для модели";

// Reader
inline constexpr const char* kFatalPrefix = "?VELMO-F-";
// Repeats kFatalPrefix and kEndOfText in one literal, so rewording either of them means editing
// this text as well. The closing blank lets one of the kEndIn words follow directly.
inline constexpr const char* kEndOfFileWhileReading = "?VELMO-F-конец файла при чтении ";
// The kEndIn words are in the genitive because they finish the phrase before them: kEndOfText with
// kEndInName reads "конец файла при чтении имени".
inline constexpr const char* kEndInComment = "комментария";
// Five letters, but 10 bytes in UTF-8 and 5 after ru(): a width or column must be counted on the
// converted text.
inline constexpr const char* kEndInName = "имени";
inline constexpr const char* kEndInNumber = "числа";
inline constexpr const char* kEndOfText = "конец файла при чтении ";
inline constexpr const char* kMissingCharacter = "недопустимый символ; вероятно, пропущено ";
inline constexpr const char* kBadName = "неправильное имя переменной";
inline constexpr const char* kBadNumber = "ошибка в записи числа";
inline constexpr const char* kNumberTooLarge = "слишком большое число";
// With a character X between the halves this reads "символа X нет в кодовой странице 866".
inline constexpr const char* kNoCp866Form1 = "символа ~";
inline constexpr const char* kNoCp866Form2 = "~ нет в кодовой странице 866";

// Evaluator
inline constexpr const char* kBadSignalNumber = "Недопустимый порядковый номер переменной состояния ~";
inline constexpr const char* kSignalLevelTitle1 = "Сигнал ~";
inline constexpr const char* kSignalLevelTitle2 = "~ на верхних уровнях";
inline constexpr const char* kNotAtThisLevel1 = "Нельзя использовать ~";
inline constexpr const char* kNotAtThisLevel2 = "~ на данном уровне цикла";
inline constexpr const char* kNameNotFound1 = "Имя ~";
inline constexpr const char* kNameNotFound2 = "~ не найдено";
// A second ending for kNameNotFound1, so a new wording of that first half has to fit both this
// text and kNameNotFound2.
inline constexpr const char* kNameNotFoundInResearch2 = "~ не найдено в исследовании";
inline constexpr const char* kExpressionError = "ошибка в выражении";

// Element kinds
inline constexpr const char* kBadKind = "недопустимое ключевое слово или тип элемента: ~";
inline constexpr const char* kNeedParameter = "должен быть хотя бы один параметр";
inline constexpr const char* kOddParameters = "количество параметров должно быть нечетным";
inline constexpr const char* kEvenParameters = "количество параметров должно быть четным";
// Goes before a count, with kParametersSuffix or kInputsSuffix after it, as in "должно быть 3
// параметра(ов)". The bracketed ending makes one suffix fit different counts.
inline constexpr const char* kMustBe = "должно быть ~";
inline constexpr const char* kParametersSuffix = "~ параметра(ов)";
inline constexpr const char* kNeedInput = "должен быть хотя бы один вход";
inline constexpr const char* kOddInputs = "количество входов должно быть нечетным";
inline constexpr const char* kEvenInputs = "количество входов должно быть четным";
inline constexpr const char* kInputsLikeParameters = "количество входов и параметров должно быть одинаково";
inline constexpr const char* kInputsSuffix = "~ входа(ов)";
inline constexpr const char* kTooManyInitialValues = "слишком много начальных значений";
inline constexpr const char* kTooManyParameters = "слишком много параметров";

// Statement compiler
inline constexpr const char* kFile1 = "Файл ~";
inline constexpr const char* kFileNotFound2 = " ~не найден !";
inline constexpr const char* kListingHeader = "?VELMO-I-Распечатка значений констант до начала первого цикла:";
inline constexpr const char* kListingEnd = "?VELMO-I-На этом распечатка констант закончена";
inline constexpr const char* kAfterNext1 = "недопустимый оператор ~";
inline constexpr const char* kAfterNext2 = "~ после конца цикла NEXT";
inline constexpr const char* kNameExists1 = "имя ~";
inline constexpr const char* kNameExists2 = "~ уже есть в модели";
inline constexpr const char* kBadCharacter = "недопустимый символ";
inline constexpr const char* kBadSet = "неправильное описание звена типа \"Set\"";
inline constexpr const char* kBadRobot = "неправильное описание звена типа \"Robot\"";
inline constexpr const char* kTooManyInputs = "слишком много входов";
inline constexpr const char* kEqualTableArguments = "в таблице совпадают значения аргумента";
inline constexpr const char* kSyntaxError = "Синтаксическая ошибка";
inline constexpr const char* kBadPower = "недопустимая степень P";
inline constexpr const char* kSamePowers = "одинаковые степени P";
inline constexpr const char* kBadElement = "недопустимое звено ";
inline constexpr const char* kTableTooShort = "Меньше двух точек в таблице задавать нельзя";
// Tells the user the approximation codes: 0 for steps, 1 for straight lines, 2 for a spline. The
// text is independent of the code that reads the table's first parameter, so a new mode must be
// added in both places.
inline constexpr const char* kTableMode =
    "Первый параметр - режим аппроксимации (0-ступеньки,1-линии,2-сплайн)";
inline constexpr const char* kReferenceInElement1 = "в ~";
// Needs two values, the element that holds the reference before it and the missing name after it:
// "в A ссылка на несуществующий элемент B".
inline constexpr const char* kReferenceInElement2 = "~ ссылка на несуществующий элемент ~";
inline constexpr const char* kReferenceInOutput = "в OUTPUT ссылка на несуществующий элемент ~";
inline constexpr const char* kTextTooLong = "слишком длинное выражение";

// RESEARCH and EQN
inline constexpr const char* kResearchOutsideLoops = "оператор RESEARCH должен быть внутри циклов FOR-NEXT";
inline constexpr const char* kResearchInInnermost = "оператор RESEARCH не должен быть в самом внутреннем цикле";
inline constexpr const char* kResearchTwice = "Оператор RESEARCH может быть только один";
inline constexpr const char* kTooManyCriteria = "слишком много показателей";
inline constexpr const char* kTooFewCriteria = "слишком мало показателей";
inline constexpr const char* kTooManyErrorFlags = "слишком много флагов ошибок";
inline constexpr const char* kEquationSyntax = "Синтаксис: x EQN (xmin,xmax,epsx,epsy) f(x,...);";
// Our own: a grid the research could not hold.
inline constexpr const char* kGridTooLarge1 = "слишком много значений параметра ~";
// The limit is plain text here, so it must be changed together with the check that enforces it.
inline constexpr const char* kGridTooLarge2 = "~ (не более 4096)";
inline constexpr const char* kGridZeroStep1 = "в списке значений цикла ~";
inline constexpr const char* kGridZeroStep2 = "~ два соседних значения равны";
inline constexpr const char* kResultFileOfOtherModel =
    "файл результатов исследования (RSH) не соответствует циклам модели";

// Loops and outputs
inline constexpr const char* kTooManyLoops = "слишком много вложенных циклов";
inline constexpr const char* kTooManyOutputs = "слишком много OUTPUT";
inline constexpr const char* kTooManySignals = "слишком много графиков";
// OutputDescriptor holds at most 256 curves, the signals times the family size: 4 signals leave
// room for a family of 64, while 65 would need 260.
inline constexpr const char* kFamilyTooLarge = "слишком большое семейство графиков";
inline constexpr const char* kTwoLoopsOneLevel = "нельзя описать два цикла на одном уровне вложенности";
inline constexpr const char* kForRangeCount = "должно быть 3 параметра: от,до,шаг";
inline constexpr const char* kForSyntax1 = "надо писать ~FOR (от,до,шаг)~";
inline constexpr const char* kForSyntax2 = "или ~FOR [знач1,знач2,...]";
inline constexpr const char* kZeroIterations = "нулевое количество итераций цикла по ~";
inline constexpr const char* kZeroStep = "нулевой шаг цикла по ~";
inline constexpr const char* kNoForStart = "нет начала цикла FOR";
inline constexpr const char* kInnerLoopForm = "внутренний цикл должен быть вида Время=От,До,Шаг_инт";
inline constexpr const char* kGraphsInsideLoop = "описание графиков должно быть внутри цикла FOR-NEXT";
// Opens with a blank because it is the tail of a sentence whose subject comes first.
inline constexpr const char* kAfterOutput = " должно быть после OUTPUT";
inline constexpr const char* kLegendAtEnd =
    "названия сигналов для графиков следует размещать в самом конце текста";
inline constexpr const char* kOrderSyntax = "Ситнаксис: ORDER Time|Track|Izometr";
inline constexpr const char* kScaleSyntax = "Ситнаксис: SCALE Common|Separate";
inline constexpr const char* kLegendSyntax = "Ситнаксис: LEGEND On|Off";
inline constexpr const char* kAxesSyntax = "Ситнаксис: AXES On|Off";
inline constexpr const char* kAxesScaleSyntax = "Ситнаксис: AXESSCALE Common|Separate";

}  // namespace msg
}  // namespace velmo
