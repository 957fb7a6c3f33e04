#pragma once
// One number tile of the numbers round: a value and its label, either a plain
// plate (the operands written on the board) or a pressable tile (the six drawn
// numbers and the result of each line).
#include "engine/Node.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class NumberElement : public engine::Node {
  public:
    // The label of every tile: "Thonburi" 40.25 in dark brown.
    static constexpr float kFontSize = 40.25f;
    static constexpr engine::Color3B kTextColor{88, 84, 71};
    // Where a plate's label sits inside the plate picture (112 x 68).
    static constexpr engine::Vec2 kLabelInPlate{56, 34};

    // A plain plate at `position`: a fully transparent "ct_chiffres_plaque.png"
    // frame carrying the value, no button.
    static NumberElement* NumberWithValue(int value, const engine::Vec2& position);
    bool initNumberWithValue(int value, const engine::Vec2& position);

    // A pressable tile: a lockable "bt_chiffres_select" button at `position`
    // whose press calls `callback` on `target`, the value written on it.
    // `flag` changes nothing.
    static NumberElement* NumberElementWithValue(engine::Ref* target, engine::SEL_MenuHandler callback,
                                                 int value, const engine::Vec2& position, bool flag = false);
    bool initNumberElementWithValue(engine::Ref* target, engine::SEL_MenuHandler callback, int value,
                                    const engine::Vec2& position, bool flag);

    int getValue() const { return value; }
    Button* getButton() const { return button; }
    engine::Label* getLabel() const { return label; }

    // The button enabled or not (a plain plate has none); the whole tile shown or not.
    void setIsEnabled(bool enabled);
    void setIsVisible(bool visible);
    // Greyed and not pressable (label and button at opacity 120, button
    // disabled), or back to normal. A plain plate only fades its label.
    void setUsed();
    void setUnused();

    std::string describe() const override;

  protected:
    Button* button = nullptr;        // child, absent on a plain plate
    engine::Label* label = nullptr;  // child of the plate picture or of the button
    int value = 0;
};
