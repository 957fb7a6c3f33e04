#pragma once
// Menus and menu items. A menu claims the touches that go down on one of its
// enabled items: the item is selected while the touch is on it, unselected
// when the touch leaves it or is cancelled, and activated when it ends on it.
#include <functional>
#include <vector>

#include "engine/Node.h"

namespace engine {

class MenuItem : public Node {
  public:
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(std::function<void(Ref*)> callback) { callback_ = std::move(callback); }

    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Invokes the callback on the target.
    virtual void activate();
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // The item's box in its menu's space.
    Rect rect() const { return boundingBox(); }
    // Where it answers touches, in design points: its box, grown on a small
    // screen to the least touch size (see setMinimumTouchSize).
    Rect worldTouchBox() const;
    std::string describe() const override { return "MenuItem"; }

  protected:
    bool enabled_ = true;
    bool selected_ = false;
    Ref* target_ = nullptr;  // not retained: the target owns the menu
    SEL_MenuHandler selector_ = nullptr;
    std::function<void(Ref*)> callback_;
};

// An item shown by one of three nodes: normal, selected and (optional) disabled.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  SEL_MenuHandler selector);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                              SEL_MenuHandler selector);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // The image now shown.
    Node* getShownImage() const;
    std::string describe() const override;

  protected:
    void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image, int tag);

    Node* normal_ = nullptr;  // children
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

class Menu : public Layer {
  public:
    static constexpr int kHandlerPriority = -128;
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);

    void addChild(Node* child, int zOrder, int tag) override;
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    ~Menu() override;
    void onEnter() override;
    void onExit() override;
    std::string describe() const override { return "Menu"; }

  private:
    MenuItem* itemForTouch(Touch* touch);
    bool enabled_ = true;
    MenuItem* selectedItem_ = nullptr;
    int trackedTouch_ = -1;
};

}  // namespace engine
