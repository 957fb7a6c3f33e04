#pragma once
// A letter tile of the letters round: a sprite showing "GFX/LETTRES/ct_letter_%c.png"
// that the player drags between its home place in the drawn-letter row and
// the slots of the answer row. While it is on screen it takes touches at
// priority 1 and swallows those it claims; the scene (priority 0, before it)
// decides where a drag ends. Touched, the tile pulses; once the touch has gone
// more than 10 points from where it came down, it follows: under the mouse pointer itself, or
// 90 points above a finger, which would hide it. Wherever it is drawn is where
// it is dropped.
#include "engine/Sprite.h"
#include "engine/Touch.h"

class LetterElement : public engine::Sprite, public engine::TouchDelegate, public engine::TouchTarget {
  public:
    static constexpr int kTouchPriority = 1;
    // How far the finger must go before the tile follows, and how high above the finger it is drawn.
    static constexpr float kFollowDistance = 10;
    static constexpr float kRaise = 90;
    // How far above the touch the carried tile is drawn: kRaise for a finger, 0 for the mouse.
    static float raiseFor(const engine::Touch* touch);
    // Where the tile carried by this touch is drawn, in the tile's parent's space.
    engine::Vec2 carriedPosition(const engine::Touch* touch) const;
    // Where the tile stands once it has taken this move of its touch: carried, or
    // still in its place while the touch is within kFollowDistance of where it came down.
    engine::Vec2 positionAfterMove(const engine::Touch* touch) const;

    // A tile of the letter (lower case), inactive, not in the answer row.
    static LetterElement* LetterElementWithChar(char letter);
    bool initWithChar(char letter);
    ~LetterElement() override;

    char getChar() const { return letter; }

    virtual bool getIsUsed() const { return isUsed; }
    virtual void setIsUsed(bool used) { isUsed = used; }
    virtual int getTargetPos() const { return targetPos; }
    virtual void setTargetPos(int pos) { targetPos = pos; }
    virtual int getIndexPos() const { return indexPos; }
    virtual void setIndexPos(int pos) { indexPos = pos; }
    virtual engine::Vec2 getStartMovePos() const { return startMovePos; }
    virtual void setStartMovePos(engine::Vec2 pos) { startMovePos = pos; }
    virtual bool getIsActive() const { return isActive; }
    virtual void setIsActive(bool active) { isActive = active; }
    bool isReady() const { return ready; }
    // It has left its place under the touch since the touch began (a drag, not a tap).
    bool hasFollowed() const { return followed; }

    // The picture's rectangle centred on the anchor point.
    engine::Rect rect() const;
    bool containsTouchLocation(const engine::Touch* touch) const;

    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override { touchEnded(touch); }

    std::string describe() const override { return std::string("LetterElement ") + letter; }

    // engine::TouchTarget: an active tile answers over its picture, on a small
    // screen over a fingertip's box around it.
    bool answersTouches() const override { return isActive; }
    engine::Rect worldTouchBox() const override;
    std::string targetName() const override { return std::string("letter ") + letter; }

  protected:
    char letter = '\0';
    bool ready = true;
    bool isUsed = false;
    int targetPos = 0;
    int indexPos = 0;
    engine::Vec2 startMovePos;
    bool isActive = false;
    bool followed = false;

  private:
    void unregisterTouches();
    engine::Vec2 inParentSpace(engine::Vec2 design) const;
    bool registered_ = false;
    // Where the touch came down, in the parent's space.
    engine::Vec2 touchStart_;
    // The tile under a finger: one tile moves at a time, a second finger is refused.
    static LetterElement* heldTile_;
};
