#pragma once
// A calculation of up to five arithmetic lines, as the solver and the CPU
// opponent build it: "75 * 4 = 300" then "300 + 8 = 308".
//
// A builder writes the three parts of the line under construction (index
// lineCount), sets value to the line's result, then calls newLine(). No builder
// appends a sixth line; the setters and newLine() ignore a sixth line rather
// than write past the arrays.
#include <string>

// Operator codes of a calculation line. (The entry board uses its own 1..4.)
enum CalcOperator : int {
    kCalcAdd = 0,
    kCalcSub = 1,
    kCalcMul = 2,
    kCalcDiv = 3,
};

class CalculationObject {
  public:
    static constexpr int kMaxLines = 5;

    CalculationObject() = default;
    CalculationObject(const CalculationObject&) = default;
    CalculationObject& operator=(const CalculationObject&) = default;
    virtual ~CalculationObject() = default;

    // A new calculation with every field 0; the caller owns it.
    static CalculationObject* NewCalculationObject();
    // A new calculation with lineCount, value and lines 0..lineCount-1 of other;
    // the lines after those are 0. The caller owns it.
    static CalculationObject* NewCalculationWithCalculation(const CalculationObject& other);

    // Takes lineCount and value of other and copies its lines 0..lineCount-1 over
    // this one's; the lines after those keep their old content (never read).
    void setValuesFrom(const CalculationObject& other);

    // The parts of the line under construction (index lineCount).
    void setFirstNumber(int n);
    void setOperatorNumber(int op);
    void setSecondNumber(int n);

    // Computes the result of the line under construction and counts the line.
    // Division truncates toward zero and a division by 0 gives 0; an unknown
    // operator leaves the result as it was. value is not touched.
    void newLine();

    // True when no line is wasted: every result but the last one is equal to an
    // operand of some later line (by value). Always true for 0 or 1 line.
    bool isFullCalc() const;

    // True when other is simpler: fewer divisions; or as many divisions and fewer
    // multiplications; or as many of both and fewer subtractions. Additions and
    // the number of lines do not count; equal mixes answer false.
    bool isSimpler(const CalculationObject& other) const;

    // Same lineCount, value and lines 0..lineCount-1 (what the game reads).
    bool sameLines(const CalculationObject& other) const;

    int firstNumber[kMaxLines] = {};
    int operatorNumber[kMaxLines] = {};
    int secondNumber[kMaxLines] = {};
    int lineResult[kMaxLines] = {};
    int value = 0;
    int lineCount = 0;
};

// One line as the game writes it, without line feed: "75 * 8 = 600".
std::string calculationLineText(const CalculationObject& calc, int line);

// Every line followed by a line feed ("100 + 7 = 107\n107 * 2 = 214\n");
// empty for a calculation without lines.
std::string calculationText(const CalculationObject& calc);
