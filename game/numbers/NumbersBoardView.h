#pragma once
// The board of a numbers round on its play layer: the six drawn tiles, the
// operator buttons on their panel, and the five calculation lines, each
// written with plates (its left number, its operator, its right number) and,
// once complete, its "=" and its result, a tile the next lines may use.
//
// What the lines hold is the round's board (NumbersBoard): taps on the tiles
// and the operator buttons, typed numbers and the undo buttons become its
// steps, and these nodes show what each step did. The nodes hang straight
// from the play layer, among the round's own.
#include <array>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "numbers/NumberTyping.h"
#include "numbers/NumbersRound.h"

class Button;
class NumberElement;
namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

class NumbersBoardView : public engine::Ref, public NumberTyping::Board {
  public:
    static constexpr int kLines = NumbersBoard::kLines;
    static constexpr int kTiles = 6;

    explicit NumbersBoardView(NumbersBoard& board);
    ~NumbersBoardView() override;
    void setLayer(engine::Node* layer) { layer_ = layer; }

    // The digits typed that may still become a longer number, faded, hidden until some are.
    void addTypedLabel();
    // The operator buttons on their panel, hidden until the board opens.
    void addOperators();
    // The "=" of each line, hidden until the line is complete.
    void addEqualSigns();
    // The drawn tile k of `value` shows after `delay` seconds, not yet pressable.
    void addTile(int k, int value, float delay);
    // The board takes taps: the operators shown, the tiles pressable.
    void open();

    NumberElement* tile(int k) const { return tiles_[static_cast<std::size_t>(k)]; }
    NumberElement* resultTile(int line) const { return results_[static_cast<std::size_t>(line)]; }
    std::array<int, kTiles> tileValues() const;

    // A tap on drawn tile k, on the result of `line`, on operator `op`: false when the board refuses it.
    bool pressTile(int k);
    bool pressResult(int line);
    void setOperator(int op);
    // An operator typed: refused when its button takes no tap or the board refuses it.
    void typeOperator(int op);
    // The digits typed so far shown where their number will go, or hidden.
    void showTyped(const NumberTyping& typing);
    void hideTyped();
    // The undo button takes back the last step, the clear button the whole board.
    void undo();
    void clear();

    // NumberTyping::Board: the six drawn tiles, then the results of lines 1 to 4.
    std::vector<int> freeValues() const override;
    bool pick(int tile) override;
    void refuse() override;

  private:
    template <int K>
    void pressTileK(engine::Ref*) {
        pressTile(K);
    }
    template <int L>
    void pressResultL(engine::Ref*) {
        pressResult(L);
    }
    template <int Op>
    void pressOperator(engine::Ref*) {
        setOperator(Op);
    }
    bool setNumber(int n);
    void addResultTile(int line, int result);
    void remove(engine::Node* node);

    NumbersBoard& board_;
    engine::Node* layer_ = nullptr;
    std::array<NumberElement*, kTiles> tiles_{};
    engine::Sprite* operatorPanel_ = nullptr;
    std::array<Button*, 4> operatorButtons_{};
    std::array<NumberElement*, kLines> leftPlates_{};
    std::array<engine::Sprite*, kLines> operatorPlates_{};
    std::array<NumberElement*, kLines> rightPlates_{};
    std::array<engine::Sprite*, kLines> equalSigns_{};
    std::array<NumberElement*, kLines> results_{};
    std::vector<engine::RefPtr<NumberElement>> usedTiles_;
    engine::Label* typedLabel_ = nullptr;
};
