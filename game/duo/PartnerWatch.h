#pragma once
// The partner of a connected duo watched from every screen of the match: a
// screen built while linked adds one. When the link drops (the partner closed
// its game, was killed, the network went), the screen stops where it stands
// and a panel says so and offers the way back to the duo setup, where the
// two players can link again and continue the match, kept as it was before
// the game under way.
#include "engine/Node.h"

class Button;

namespace duo {

class PartnerWatch : public engine::Layer {
  public:
    // Adds a watch to `screen` when the link is connected now; else nothing.
    static PartnerWatch* watch(engine::Layer* screen);

    bool init() override;
    void check(float dt);
    void goBackToDuoSetup(engine::Ref* sender = nullptr);
    void keyBackClicked() override;

    // For tests.
    bool isShowingLoss() const { return panel_ != nullptr; }

  private:
    void showLoss();

    engine::Layer* screen_ = nullptr;
    engine::Node* panel_ = nullptr;
    Button* backButton_ = nullptr;
    bool leaving_ = false;
};

}  // namespace duo
