#pragma once
// The screen both the statistics and the rewards are: a list that moves as one
// block under a fixed title, between two masks, scrolled by the two arrows or
// a drag, with a menu button back to the main menu. A screen built on it
// makes the frame and the arrows, adds its lines and names the first and the
// last; the scrolling, the leaving and the back key are the same for both.
#include <vector>

#include "core/GameScreen.h"
#include "engine/Node.h"
#include "stats/ScrollRules.h"

class Button;
namespace engine {
class Sprite;
}  // namespace engine

class ScrollingListScene : public GameScreen {
  public:
    void scrollUp(engine::Ref* sender = nullptr);
    void scrollDw(engine::Ref* sender = nullptr);
    void goToMainMenu(engine::Ref* sender = nullptr);
    void keyBackClicked() override;

    // Dragging scrolls the list, and so do the mouse wheel and a touchpad, within the same limits.
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    bool scrolled(float notches) override;

    void onExit() override;

  protected:
    // The layer's touch and back key, the root sprite, the background, the
    // panel and the title (the text of titleKey).
    bool initList(const char* titleKey, const scrolling::Limits& limits);
    // The menu button and the two arrows, the up arrow disabled.
    void addArrowButtons();
    // A node of the list, added to it: it moves with the others, and shows only
    // while the whole of it lies in the panel's window below the title. Its
    // position and the first line's limit are heights in the list's own frame,
    // which stands a little below the reference frame; the last line's floor
    // is a height on screen.
    void addListNode(engine::Node* node);
    // The lines whose heights the limits are measured on.
    void setListEnds(engine::Node* first, engine::Node* last);
    // Before leaving; a screen with more buttons disables them too.
    virtual void disableButtons();
    // The screen the menu button and the back key lead to: the main menu.
    virtual engine::Scene* sceneToLeaveFor();

    static constexpr int kListZ = 0, kTopZ = 3;

    engine::Sprite* root_ = nullptr;
    Button* menuButton_ = nullptr;
    Button* upButton_ = nullptr;
    Button* downButton_ = nullptr;

  private:
    void moveList(float dy);
    void showLinesInWindow();
    // Moves the list as a drag of dy would, cut at the limits, and sets the arrows.
    void dragList(float dy);

    engine::Node* list_ = nullptr;  // holds the list's nodes
    scrolling::Limits limits_{};
    std::vector<engine::Node*> listNodes_;
    engine::Node* first_ = nullptr;
    engine::Node* last_ = nullptr;
    engine::Vec2 touchPoint_;
    bool leaving_ = false;
};
