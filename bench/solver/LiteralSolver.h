#pragma once
// The numbers search written the plain way: every node owns a calculation
// allocated for it, every child gets its own copies of the numbers and of the
// operator counts, and the list holds allocated copies. It is slow and obviously
// right; the benchmark measures the game's solver against it and the
// equivalence test checks that both find the same best and the same list.
#include <array>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "numbers/CalculationObject.h"

namespace literal {

struct Search {
    int target = 0;
    int listThreshold = 0;
    int nodeCount = 0;
    std::list<CalculationObject*>* solutionList = nullptr;

    int distance(const CalculationObject& calc) const { return std::abs(target - calc.value); }

    void tryLine(const CalculationObject& calc, const int values[6], const int opsLeft[4],
                 CalculationObject* best, bool allPairs, int i, int j, int left, int code, int right,
                 int result) {
        CalculationObject* child = CalculationObject::NewCalculationWithCalculation(calc);
        child->setFirstNumber(left);
        child->setOperatorNumber(code);
        child->setSecondNumber(right);
        child->value = result;
        child->newLine();
        int childValues[6];
        for (int k = 0; k < 6; ++k) childValues[k] = values[k];
        childValues[i] = result;
        childValues[j] = 0;
        int childOps[4];
        for (int k = 0; k < 4; ++k) childOps[k] = opsLeft[k];
        --childOps[code];
        findBestValues(child, childValues, childOps, best, allPairs);
    }

    // One node; owns calc and deletes it before returning.
    void findBestValues(CalculationObject* calc, const int values[6], const int opsLeft[4],
                        CalculationObject* best, bool allPairs) {
        ++nodeCount;
        const int d = distance(*calc);
        const int bestD = distance(*best);
        if (d < bestD) {
            best->setValuesFrom(*calc);
        } else if (d == bestD && calc->lineCount < best->lineCount) {
            best->setValuesFrom(*calc);
        } else if (d == bestD && calc->lineCount == best->lineCount && best->isSimpler(*calc)) {
            best->setValuesFrom(*calc);
        }
        if (d <= listThreshold && calc->isFullCalc())
            solutionList->push_back(CalculationObject::NewCalculationWithCalculation(*calc));
        if (calc->lineCount >= 5 || calc->value == target) {
            delete calc;
            return;
        }
        const int lastI = allPairs ? 4 : 0;
        for (int i = 0; i <= lastI; ++i) {
            if (values[i] == 0) continue;
            for (int j = i + 1; j < 6; ++j) {
                if (values[j] == 0) continue;
                const int a = values[i];
                const int b = values[j];
                for (int k = 0; k < 4; ++k) {
                    if (opsLeft[k] < 1) continue;
                    switch (k) {
                        case kCalcAdd:
                            tryLine(*calc, values, opsLeft, best, allPairs, i, j, a, k, b, a + b);
                            break;
                        case kCalcSub:
                            if (a > b)
                                tryLine(*calc, values, opsLeft, best, allPairs, i, j, a, k, b, a - b);
                            else if (b > a)
                                tryLine(*calc, values, opsLeft, best, allPairs, i, j, b, k, a, b - a);
                            break;
                        case kCalcMul:
                            if (a != 1 && b != 1)
                                tryLine(*calc, values, opsLeft, best, allPairs, i, j, a, k, b, a * b);
                            break;
                        case kCalcDiv:
                            if (b >= 2 && a % b == 0)
                                tryLine(*calc, values, opsLeft, best, allPairs, i, j, a, k, b, a / b);
                            if (a >= 2 && b % a == 0)
                                tryLine(*calc, values, opsLeft, best, allPairs, i, j, b, k, a, b / a);
                            break;
                    }
                }
            }
        }
        delete calc;
    }
};

struct Result {
    CalculationObject best;
    std::string text;
    std::vector<CalculationObject> list;
    int nodeCount = 0;
};

// One search from an empty calculation, starting from the given best.
inline Result search(int target, const std::array<int, 6>& values, const std::array<int, 4>& opsLeft,
                     int listThreshold, bool allPairs,
                     const CalculationObject& startBest = CalculationObject()) {
    std::list<CalculationObject*> solutionList;
    Search s;
    s.target = target;
    s.listThreshold = listThreshold;
    s.solutionList = &solutionList;
    CalculationObject* best = CalculationObject::NewCalculationWithCalculation(startBest);
    int vals[6];
    for (int k = 0; k < 6; ++k) vals[k] = values[k];
    int ops[4];
    for (int k = 0; k < 4; ++k) ops[k] = opsLeft[k];
    s.findBestValues(CalculationObject::NewCalculationObject(), vals, ops, best, allPairs);

    Result result;
    result.best = *best;
    result.text = calculationText(*best);
    delete best;
    for (CalculationObject* calc : solutionList) {
        result.list.push_back(*calc);
        delete calc;
    }
    result.nodeCount = s.nodeCount;
    return result;
}

// The round's full solve: every pair, five uses of each operator, exact list.
inline Result solve(int target, const std::array<int, 6>& tiles) {
    return search(target, tiles, {5, 5, 5, 5}, 0, true);
}

}  // namespace literal
