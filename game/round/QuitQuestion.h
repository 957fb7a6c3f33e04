#pragma once
// The question a round asks before it is left, as a panel over the round.
//
// In training it offers the main menu, the same round again, the other
// round, and going on (its buttons pop in one after the other); in a duo it
// asks yes or no. It stands in for whatever layer is on screen (the board,
// a duo announcement, a wait screen) and gives it back when it closes; a
// layer brought up meanwhile waits behind it.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Layout.h"

class Button;

class QuitQuestion : public layout::FrameRoot {
  public:
    struct Training {
        std::string background;  // the round's own backdrop behind the panel
        std::string titleKey, textKey;
        std::string otherRoundButton;  // "GFX/COMMON/bt_lettres" or "GFX/COMMON/bt_chiffres"
        std::function<void()> toMenu, restart, otherRound;
    };
    // `board` is the layer given back when nothing else was covered.
    static QuitQuestion* training(engine::Node* board, const Training& question);
    static QuitQuestion* duo(engine::Node* board, std::function<void()> leave);

    bool isShown() const { return shown_; }
    // Opens over `covers`, which is parked until the question closes.
    void open(engine::Node* covers);
    // Opens over the first of `layers` on screen, from the last: the board when none is.
    void openOverShown(std::initializer_list<engine::Node*> layers);
    // The training buttons pop in, 0.2 s apart.
    void popButtons();
    // Closes: the covered layer comes back.
    void close();
    // Shows `layer` in the place of the one on screen; behind the open question
    // it is the one given back when the question closes.
    void bringUp(engine::Node* layer);
    // Behind the open question, `layer` is given back instead of the one covered.
    void giveBackInstead(engine::Node* layer) { covers_ = layer; }
    void disable();

  private:
    void build(engine::Node* board, const std::string& background);
    void addButton(const char* picture, const engine::Vec2& at, int z);
    void press(engine::Ref* sender);

    engine::Node* board_ = nullptr;
    engine::Node* covers_ = nullptr;
    bool shown_ = false;
    std::vector<Button*> buttons_;
    std::vector<std::function<void()>> actions_;
};
