/*
 * Stores, computes and compares calculations of a few lines. The three setters fill the slot at
 * index lineCount, then newLine() works out its result and moves lineCount on to the next slot.
 * Methods that walk the lines take their bound from usedLines(), so a lineCount outside the arrays
 * cannot carry them past the end, while the writers ask lineUnderConstruction() first and do
 * nothing once the arrays are full. The text functions at the end turn the same slots into
 * strings.
 */
#include "numbers/CalculationObject.h"

#include <cstdint>

namespace {

// lineCount as a number of readable lines (0..5), whatever the field holds.
int usedLines(const CalculationObject& calc) {
    if (calc.lineCount < 0) return 0;
    return calc.lineCount > CalculationObject::kMaxLines ? CalculationObject::kMaxLines : calc.lineCount;
}

// The guard of the writers: a lineCount of 0 to 4 names a free slot, while 5 or a negative count
// makes a setter or newLine() return without touching anything.
bool lineUnderConstruction(const CalculationObject& calc) {
    return calc.lineCount >= 0 && calc.lineCount < CalculationObject::kMaxLines;
}

const char* operatorSign(int op) {
    switch (op) {
        case kCalcAdd:
            return "+";
        case kCalcSub:
            return "-";
        case kCalcMul:
            return "*";
        case kCalcDiv:
            return "/";
        default:
            return "?";
    }
}

}  // namespace

CalculationObject* CalculationObject::NewCalculationObject() {
    return new CalculationObject();
}

CalculationObject* CalculationObject::NewCalculationWithCalculation(const CalculationObject& other) {
    auto* calc = new CalculationObject();
    calc->setValuesFrom(other);
    return calc;
}

void CalculationObject::setValuesFrom(const CalculationObject& other) {
    lineCount = other.lineCount;
    value = other.value;
    // The raw lineCount was copied as it stands, even out of range, so the loop needs the clamped
    // count to stay inside the arrays.
    const int lines = usedLines(other);
    for (int k = 0; k < lines; ++k) {
        firstNumber[k] = other.firstNumber[k];
        operatorNumber[k] = other.operatorNumber[k];
        secondNumber[k] = other.secondNumber[k];
        lineResult[k] = other.lineResult[k];
    }
}

void CalculationObject::setFirstNumber(int n) {
    if (lineUnderConstruction(*this)) firstNumber[lineCount] = n;
}

void CalculationObject::setOperatorNumber(int op) {
    if (lineUnderConstruction(*this)) operatorNumber[lineCount] = op;
}

void CalculationObject::setSecondNumber(int n) {
    if (lineUnderConstruction(*this)) secondNumber[lineCount] = n;
}

void CalculationObject::newLine() {
    if (!lineUnderConstruction(*this)) return;
    const int k = lineCount;
    // Worked in 64 bits so that no pair of ints can overflow; the game's own
    // results always fit in an int.
    const std::int64_t a = firstNumber[k];
    const std::int64_t b = secondNumber[k];
    switch (operatorNumber[k]) {
        case kCalcAdd:
            lineResult[k] = static_cast<int>(a + b);
            break;
        case kCalcSub:
            lineResult[k] = static_cast<int>(a - b);
            break;
        case kCalcMul:
            lineResult[k] = static_cast<int>(a * b);
            break;
        case kCalcDiv:
            // The zero test has to come first, since an integer division by 0 is undefined.
            // Otherwise 7 / 2 gives 3 and -7 / 2 gives -3.
            lineResult[k] = b == 0 ? 0 : static_cast<int>(a / b);
            break;
        default:
            break;
    }
    // The line is counted even after an unknown operator, so the setters that follow always move
    // on to the next slot.
    ++lineCount;
}

bool CalculationObject::isFullCalc() const {
    const int lines = usedLines(*this);
    // The bound k + 1 < lines leaves the last result out, as no line follows to use it. With 75 *
    // 4 = 300 then 300 + 8 = 308, only 300 is looked for, and the second line's first operand
    // matches it.
    for (int k = 0; k + 1 < lines; ++k) {
        bool used = false;
        for (int later = k + 1; later < lines && !used; ++later)
            used = firstNumber[later] == lineResult[k] || secondNumber[later] == lineResult[k];
        if (!used) return false;
    }
    return true;
}

namespace {
struct OperatorMix {
    int divisions = 0;
    int multiplications = 0;
    int subtractions = 0;
};

OperatorMix mixOf(const CalculationObject& calc) {
    OperatorMix mix;
    const int lines = usedLines(calc);
    for (int k = 0; k < lines; ++k) {
        switch (calc.operatorNumber[k]) {
            case kCalcDiv:
                ++mix.divisions;
                break;
            case kCalcMul:
                ++mix.multiplications;
                break;
            case kCalcSub:
                ++mix.subtractions;
                break;
            default:
                break;
        }
    }
    return mix;
}
}  // namespace

bool CalculationObject::isSimpler(const CalculationObject& other) const {
    const OperatorMix mine = mixOf(*this);
    const OperatorMix theirs = mixOf(other);
    // The first count that differs decides alone: one division here against none in other answers
    // true, even if other has three multiplications.
    if (theirs.divisions != mine.divisions) return theirs.divisions < mine.divisions;
    if (theirs.multiplications != mine.multiplications) return theirs.multiplications < mine.multiplications;
    return theirs.subtractions < mine.subtractions;
}

bool CalculationObject::sameLines(const CalculationObject& other) const {
    // Once the counts are known to be equal, one bound serves the arrays of both calculations.
    if (lineCount != other.lineCount || value != other.value) return false;
    const int lines = usedLines(*this);
    for (int k = 0; k < lines; ++k) {
        if (firstNumber[k] != other.firstNumber[k] || operatorNumber[k] != other.operatorNumber[k] ||
            secondNumber[k] != other.secondNumber[k] || lineResult[k] != other.lineResult[k])
            return false;
    }
    return true;
}

std::string calculationLineText(const CalculationObject& calc, int line) {
    // Only the array bounds are tested, not lineCount, so a line still under construction can be
    // written too, with whatever result its slot holds.
    if (line < 0 || line >= CalculationObject::kMaxLines) return {};
    return std::to_string(calc.firstNumber[line]) + " " + operatorSign(calc.operatorNumber[line]) + " " +
           std::to_string(calc.secondNumber[line]) + " = " + std::to_string(calc.lineResult[line]);
}

std::string calculationText(const CalculationObject& calc) {
    std::string text;
    const int lines = usedLines(calc);
    for (int k = 0; k < lines; ++k) {
        text += calculationLineText(calc, k);
        text += '\n';
    }
    return text;
}
