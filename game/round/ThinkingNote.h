#pragma once
// The note of a local duo's thinking time, on the round's board: a panel, the
// text saying both players think on paper, and a notebook, until the time is
// over.
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class Node;
}  // namespace engine

class ThinkingNote {
  public:
    struct Look {
        std::string panel;
        float panelScale = 1;
        engine::Vec2 panelAt;
        std::string textKey;
        engine::Vec2 textAt;
        engine::Vec2 notebookAt;
        int z = 0;
    };
    void show(engine::Node* board, const Look& look);
    void remove();

  private:
    std::vector<engine::Node*> nodes_;
};
