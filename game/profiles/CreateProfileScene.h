#pragma once
// The profile of the current slot: its name (at most eight characters, typed
// in a text field), its avatar (one of twenty, never one another slot uses)
// and the length of its solo sets (12, 8 or 4 games). Opened at the first
// start (from the introduction or the tips screen) and from the profile
// selection; changing the set length of an existing profile deletes its solo
// match in progress, once the player confirms. Opened from the selection, it
// can be left without a change (its back button or the back key): the slot
// current when the selection opened is current again.
#include <string>

#include "core/GameScreen.h"
#include "engine/Node.h"
#include "profiles/ProfileWidgets.h"

class Button;
namespace engine {
class Sprite;
}

class CreateProfileScene : public GameScreen, public profiles::NameFieldDelegate {
  public:
    static engine::Scene* scene();
    // From the profile selection, which `entrySlot` was current on entry to.
    static engine::Scene* sceneFromProfiles(int entrySlot);
    bool init() override;
    std::string describe() const override { return "CreateProfileScene"; }

    // Name: the pencil or the name itself opens the keyboard on the field.
    void editText(engine::Ref* sender = nullptr);
    // Avatar arrows.
    void goLeftAvatar(engine::Ref* sender = nullptr);
    void goRightAvatar(engine::Ref* sender = nullptr);
    // The set-length button shown: 12 -> 8, 8 -> 4, 4 -> 12.
    void setNormalNBGames(engine::Ref* sender = nullptr);
    void setMediumNBGames(engine::Ref* sender = nullptr);
    void setQuickNBGames(engine::Ref* sender = nullptr);
    // Continue: leave, or ask first when an existing profile changes its set length.
    void validateProfile(engine::Ref* sender = nullptr);
    // The confirmation panel, built once, parked until asked for.
    void createConfirmReset();
    // No: back to the profile, the set length as stored.
    void hideConfirmScreen(engine::Ref* sender = nullptr);
    // Yes: the new set length, the solo match in progress deleted, leave.
    void resetGamesNGo(engine::Ref* sender = nullptr);
    // Stores the name and the avatar, then opens the screen that comes next.
    void goNextScene();
    // Back to the selection, nothing stored, the entry slot current again.
    void goCancel(engine::Ref* sender = nullptr);
    void keyBackClicked() override;

    // The keyboard on the name field.
    bool onTextFieldAttachWithIME(engine::TextField* sender) override;
    bool onTextFieldDetachWithIME(engine::TextField* sender) override;

    // For tests: what the screen shows.
    int getAvatar() const { return avatar; }
    int getPendingSetLength() const { return pendingSetLength; }
    engine::TextField* getTextField() const { return textField; }

  private:
    void showAvatar();
    // The set-length button of `length` at its place, the two others parked.
    void showSetLengthButton(int length);
    void allowCancel(int entrySlot);
    void disableButtons();

    int avatar = 1;
    engine::Sprite* avatarSprite = nullptr;
    int otherAvatarA = 0;
    int otherAvatarB = 0;
    Button* pencilButton = nullptr;
    Button* nameButton = nullptr;
    Button* continueButton = nullptr;
    Button* backButton = nullptr;  // opened from the selection
    int cancelSlot = 0;            // the slot the selection had on entry; 0: no way back
    bool confirmShown = false;
    Button* yesButton = nullptr;
    Button* noButton = nullptr;
    engine::Sprite* rootSprite = nullptr;
    engine::Sprite* confirmLayer = nullptr;
    engine::TextField* textField = nullptr;
    Button* normalButton = nullptr;  // 12
    Button* mediumButton = nullptr;  // 8
    Button* quickButton = nullptr;   // 4
    int pendingSetLength = 12;
};
