#pragma once
// The choice screen of a letters draw, on the round's play layer: its title,
// the consonant and vowel buttons, the random button that draws the rest, the
// halo round the kind the other player chose, the menu button, and the
// avatar's panel saying whose turn it is (the player's avatar and name, or
// the guest's or the computer adversary's).
//
// The nodes hang straight from the play layer, among the round's own, and go
// when the draw is over.
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "letters/LetterDraw.h"

class Button;
namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

class LetterChoice : public engine::Ref {
  public:
    struct Player {
        std::string avatarPicture;
        std::string name;
    };
    struct Actions {
        std::function<void(int kind)> pick;  // LetterDraw::kConsonant or kVowel
        std::function<void()> drawTheRest, toMenu;
    };
    // `withRandom`: the random button is offered (not between two devices).
    void build(engine::Node* board, const Player& player1, const Player& second, bool withRandom,
               Actions actions);

    // Whose turn it is: the player's or the second player's panel.
    void showTurn(bool second, bool shown);
    void setEnabled(bool enabled, bool withRandom);
    // Every button back on, then the kind that cannot be chosen any more closed.
    void openOnly(LetterDraw::Open open);
    // The halo round the kind the other player chose, and away again.
    void markChoice(int kind);
    void unmark();
    // The computer has chosen: its avatar goes and the buttons come back.
    void afterComputerPick();
    // The random button was pressed: the screen clears for the letters to come.
    void clearForTheRest();
    // The draw is over: the buttons parked, the panels gone.
    void close();
    // A key typed on the choice screen: "C" the consonant, "V" the vowel and the
    // space bar the random button; true when it pressed one.
    bool type(const std::string& character);
    void showSecondAvatar() const;

    Button* consonant() const { return consonant_; }
    Button* vowel() const { return vowel_; }
    Button* random() const { return random_; }
    engine::Sprite* halo() const { return halo_; }

  private:
    void pressConsonant(engine::Ref* sender);
    void pressVowel(engine::Ref* sender);
    void pressRandom(engine::Ref* sender);
    void pressMenu(engine::Ref* sender);

    Actions actions_;
    engine::Sprite* title_ = nullptr;
    engine::Label* label_ = nullptr;
    Button* consonant_ = nullptr;
    Button* vowel_ = nullptr;
    Button* random_ = nullptr;
    engine::Sprite* halo_ = nullptr;
    Button* menu_ = nullptr;
    engine::Sprite* avatarPanel_ = nullptr;
    engine::Label* p1Turn_ = nullptr;
    engine::Label* p2Turn_ = nullptr;
    engine::Sprite* p1Avatar_ = nullptr;
    engine::Label* p1Name_ = nullptr;
    engine::Sprite* p2Avatar_ = nullptr;
    engine::Label* p2Name_ = nullptr;
};
