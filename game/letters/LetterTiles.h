#pragma once
// The tiles of a letters round on its play layer: each drawn letter on its
// row with the faded mark it leaves there, the blank slots of the answer row,
// and the one tile a finger (or the mouse) carries at a time.
//
// Where a tile stands is the round's (LettersRound): these nodes show it, and
// turn a carry, a drop, a typed letter and the undo buttons into its steps,
// each with its sound.
#include <array>

#include "engine/Geometry.h"
#include "letters/LettersRound.h"

class LetterElement;
namespace engine {
class Node;
class Sprite;
class Touch;
}  // namespace engine

class LetterTiles {
  public:
    static constexpr int kCount = LettersRound::kLetterCount;
    // Half the column of each slot: slot i stands at x = 2 * slotX[i].
    static constexpr std::array<int, kCount> slotX = {29, 76, 123, 170, 217, 264, 311, 358, 405, 452};
    static constexpr float kDrawnRowY = 408;
    // The sounds of the tiles, loaded while the round is on screen.
    static constexpr std::array<const char*, 3> kSounds = {
        "Sounds/item_back.m4v", "Sounds/item_touch_long_2.m4v", "Sounds/apparition.m4v"};

    explicit LetterTiles(LettersRound& round) : round_(round) {}
    void setBoard(engine::Node* board) { board_ = board; }

    // The home place of tile i and the place of answer slot k, in the reference frame.
    static engine::Vec2 homePosition(int i);
    static engine::Vec2 slotPosition(int k);

    // Tile i of `letter` (and its mark) falls in after `delay` seconds.
    void add(int i, char letter, float delay);
    // The answer row's blank slots, hidden until the entry starts.
    void addBlankSlots();
    // The entry starts: the tiles take touches, the blank slots show.
    void activate();

    LetterElement* tile(int i) const { return tiles_[static_cast<std::size_t>(i)]; }
    LetterElement* answerTile(int k) const;
    bool carrying() const { return carrying_; }

    // A touch down: the tile under it, if any, is taken up.
    void grab(engine::Touch* touch);
    void move(engine::Touch* touch);
    void release(engine::Touch* touch);
    // A typed letter places the first tile of that letter still at home; false when none is.
    bool type(char letter);
    // The undo button (the last tile of the row goes home) and the clear button (every tile does).
    void undo();
    void clear();

  private:
    void showRow();
    void sendHome(LetterElement* tile);

    LettersRound& round_;
    engine::Node* board_ = nullptr;
    std::array<LetterElement*, kCount> tiles_{};
    std::array<engine::Sprite*, kCount> blankSlots_{};
    bool carrying_ = false;
    int carried_ = 0;
    int touchId_ = 0;
    unsigned soundId_ = 0;
};
