#pragma once
// The game's tappable picture. A button is named by a base path without
// extension ("GFX/COMMON/bt_menu"); its pictures are the base followed by
// "_up.png" (normal), "_dw.png" (pressed) and "_lk.png" (disabled, for
// lockable buttons only). Only one button is pressed at a time across the
// whole game: the game context's touchStarted and pressedButton say which.
#include <string>

#include "engine/Menu.h"

// The menu item of a Button.
class ButtonItem : public engine::MenuItemSprite {
  public:
    ~ButtonItem() override;

    // Pictures from image files: normal is base + "_up.png", or the base
    // itself (a complete file name) when there is no such file; pressed is
    // base + "_dw.png", or the normal picture when there is no such file;
    // disabled is base + "_lk.png" when the button is lockable.
    bool initButtonItemFromImage(const std::string& name, engine::Ref* target,
                                 engine::SEL_MenuHandler callback, bool lockable);
    // Pictures from the sprite-frame cache: frames base + "_up.png", base +
    // "_dw.png" (the normal frame again when the cache has none) and, when
    // lockable, base + "_lk.png".
    bool initButtonWithSpriteFrame(const std::string& name, engine::Ref* target,
                                   engine::SEL_MenuHandler callback, bool lockable);

    bool getIsLockable() const { return isLockable; }

    // A touch went down on the item: unless another button is being pressed,
    // it becomes the pressed button, plays "Sounds/touch_action.m4v" and shows its pressed picture.
    void selected() override;
    // The touch left the item or ended: the pressed button shows its normal picture and frees the press.
    void unselected() override;
    // The touch ended on the item: "Sounds/touch_down.m4v", then the callback.
    void activate() override;

    std::string describe() const override { return "ButtonItem " + baseName_; }
    const std::string& getBaseName() const { return baseName_; }

  protected:
    bool isLockable = false;

  private:
    std::string baseName_;
};

class Button : public engine::Node {
  public:
    // A button whose pictures are image files. The factory every screen uses.
    static Button* buttonWithImage(const std::string& name, engine::Ref* target,
                                   engine::SEL_MenuHandler callback, bool lockable,
                                   const engine::Vec2& position);
    // A button whose pictures are frames of a loaded sprite sheet.
    static Button* buttonWithSpriteFrame(const std::string& name, engine::Ref* target,
                                         engine::SEL_MenuHandler callback, bool lockable,
                                         const engine::Vec2& position);
    // Builds the item the requested way, wraps it in a menu at the node's origin, places the node.
    bool initButtonWithName(const std::string& name, engine::Ref* target, engine::SEL_MenuHandler callback,
                            bool lockable, const engine::Vec2& position, bool fromSpriteFrame);

    ButtonItem* getButtonItem() const { return buttonItem; }
    void setButtonItem(ButtonItem* item) { buttonItem = item; }
    engine::Menu* getMenu() const { return menu; }
    void setMenu(engine::Menu* m) { menu = m; }

    // On a phone, a button whose picture carries a text too small to read
    // there is drawn larger about its place, by up to kMostPhoneGrowth, so that
    // its text reaches the least size; elsewhere at its own size. Done when it
    // is made, and again when the frame changes size.
    static constexpr float kMostPhoneGrowth = 1.5f;
    void fitToScreen();
    // Where it will stand once its pop-in ends (layout::popIn), for fitToScreen meanwhile.
    void setPlaceAfterPopIn(const engine::Vec2& place) { placeAfterPopIn_ = place, popping_ = true; }
    void popInEnded() { popping_ = false; }
    void onEnter() override;

    // A disabled item ignores touches and shows its "_lk" picture if it has one.
    void setIsEnabled(bool enabled);
    // Visibility of the node, and the item enabled to match.
    void setIsVisible(bool visible);
    // The menu's opacity, which it passes to its item.
    void setOpacity(uint8_t opacity) override;
    // Whether a tap could press it now: its screen running, its item and menu
    // enabled, the node and every parent visible, the item with a size and
    // inside the visible area (a parked overlay is not).
    bool takesTaps() const;
    // A key standing for a tap on it: when it takes taps, "Sounds/touch_down.m4v"
    // and the callback, as at the end of a tap. False when it does not take taps.
    bool press();
    using engine::Node::setPosition;

    // What a screen reader says of the button when it gets the focus: the
    // name given to it, or else the name of its picture (its caption is drawn
    // into it; the texts "SpeakButton_" + the picture's file name, as
    // "SpeakButton_bt_menu") followed by the texts it shows on it (a plate's
    // number); empty when it has neither.
    std::string spokenName() const;
    // A name for a button whose picture and texts do not say what it does.
    void setSpokenName(const std::string& name) { spokenName_ = name; }
    // The texts key of a picture's spoken name ("GFX/COMMON/bt_menu" -> "SpeakButton_bt_menu").
    static std::string spokenNameKey(const std::string& baseName);

    std::string describe() const override;

  protected:
    ButtonItem* buttonItem = nullptr;  // child of the menu
    engine::Menu* menu = nullptr;      // child of this node

  private:
    std::string spokenName_;
    engine::Vec2 menuPlaceFor(const engine::Vec2& shift, float scale) const;
    // Its item's box in `root`'s space once popped in, at the size it takes.
    engine::Rect restingBoxIn(const engine::Node* root) const;
    engine::Vec2 placeAfterPopIn_;
    bool popping_ = false;
    bool fittedOnce_ = false;  // on screen once: whether it came in sliding from beyond the edge
    bool slidIn_ = false;
};
