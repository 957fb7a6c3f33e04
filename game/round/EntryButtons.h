#pragma once
// The buttons under a round's entry, on its play layer: the undo button, the
// clear button and the validate button, hidden until the entry starts.
#include <functional>

#include "engine/Geometry.h"
#include "engine/Ref.h"

class Button;
namespace engine {
class Node;
}  // namespace engine

class EntryButtons : public engine::Ref {
  public:
    struct Places {
        engine::Vec2 undo, clear, validate;
        int z = 0, validateZ = 0;
    };
    struct Actions {
        std::function<void()> undo, clear, validate;
    };
    void build(engine::Node* board, const Places& places, Actions actions);
    void show(bool shown);

    Button* undo() const { return undo_; }
    Button* clear() const { return clear_; }
    Button* validate() const { return validate_; }

  private:
    void pressUndo(engine::Ref* sender);
    void pressClear(engine::Ref* sender);
    void pressValidate(engine::Ref* sender);

    Actions actions_;
    Button* undo_ = nullptr;
    Button* clear_ = nullptr;
    Button* validate_ = nullptr;
};
