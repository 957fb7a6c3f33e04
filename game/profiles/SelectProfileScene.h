#pragma once
// The three profile slots: each one's avatar and name, the selected one
// marked, with three lines on where it stands (training, solo, duo). A first
// tap on a slot selects it; a second one, or its button, chooses it, edits it
// (the profile current on entry), or creates a profile in an empty slot. The
// profile current on entry may also be reset: everything it won and played is
// cleared, its name and avatar stay. The selected slot becomes current only
// when it is chosen or a profile is created in it: leaving in any other way
// (the menu button, the back key, closing the game) keeps the entry slot.
#include "core/GameScreen.h"
#include "engine/Node.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class SelectProfileScene : public GameScreen {
  public:
    static engine::Scene* scene();
    bool init() override;
    std::string describe() const override { return "SelectProfileScene"; }

    // A tap on a slot's avatar.
    void selectPlayer1(engine::Ref* sender = nullptr);
    void selectPlayer2(engine::Ref* sender = nullptr);
    void selectPlayer3(engine::Ref* sender = nullptr);
    // Marks, lines and buttons for the selected slot.
    void updateButtons();

    void chooseProfile(engine::Ref* sender = nullptr);
    void goToEditProfile(engine::Ref* sender = nullptr);
    void goToCreateProfile(engine::Ref* sender = nullptr);
    void goCancel(engine::Ref* sender = nullptr);
    void goToMainMenu();
    void disableButtons();

    // The reset panel, built once, parked until asked for.
    void createResetProfileScreen();
    void showResetProfileScreen(engine::Ref* sender = nullptr);
    void hideResetProfileScreen(engine::Ref* sender = nullptr);
    void resetProfile(engine::Ref* sender = nullptr);
    void keyBackClicked() override;

    bool isResetShown() const { return resetShown; }

  private:
    void selectPlayer(int slot);
    void openProfileCreation();
    int currentSlot() const;  // the slot selected
    void makeSelectedSlotCurrent();

    engine::Sprite* rootSprite = nullptr;
    engine::Sprite* resetLayer = nullptr;
    int entrySlot = 1;
    int selectedSlot = 1;
    Button* chooseButton = nullptr;
    Button* createButton = nullptr;
    Button* editButton = nullptr;
    Button* resetButton = nullptr;
    Button* menuButton = nullptr;
    Button* yesButton = nullptr;
    Button* noButton = nullptr;
    engine::Sprite* flare = nullptr;
    engine::Sprite* arrow = nullptr;
    engine::Label* noProfileLine = nullptr;
    engine::Label* trainingLine = nullptr;
    engine::Label* soloLine = nullptr;
    engine::Label* duoLine = nullptr;
    bool resetShown = false;
    Button* slotButtons[3] = {};
    bool leaving = false;
};
