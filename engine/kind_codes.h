#pragma once
// The codes of the element kinds the engine dispatches on (the row numbers
// of the kind table).

namespace velmo::kind_code {

inline constexpr int kV = 1, kU = 2, kL = 3, kAbs = 4, kRelay = 5, kLuft = 6, kMul = 7, kFid = 8,
                     kFndAmp = 9, kFndFre = 10, kFdi1 = 11, kFdi2 = 12, kFndMax = 13, kFndMin = 14,
                     kRestr = 15, kRegPio = 16, kKey = 17, kDiv = 18, kTable = 19, kSum = 20,
                     kTact = 21, kCifReg = 22, kSin = 23, kExp = 24, kLn = 25, kFrict = 26,
                     kRelay3 = 27, kRelay2 = 28, kReg = 29, kImpuls = 30, kFix = 31, kQuant = 32,
                     kMaxIn = 33, kMinIn = 34, kInt = 35, kParam = 36, kVector = 37, kInt0 = 38,
                     kGet = 39, kSet = 40, kRobot = 41, kInsens = 42, kArctg = 43, kDelay = 44,
                     kSyncro = 45, kPower = 46, kVl = 47, kFormula = 48, kTimReg = 49, kFor = 50,
                     kFload = 51, kFlearn = 52, kFdeal = 53, kFtrend = 54, kTirist = 55, kRnd = 56,
                     kEqn = 57;

}  // namespace velmo::kind_code
