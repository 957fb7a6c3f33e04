#pragma once
// The partner of a connected duo watched from every screen of the match: a
// screen built while linked adds one. When the link drops (the partner closed
// its game, was killed, the network went), the screen stops where it stands
// and a panel says so and offers the way back to the duo setup, where the
// two players can link again and continue the match, kept as it was before
// the game under way.
//
// Through the duo server a dropped connection is not lost at once: while the
// partner is away (or this game reconnects) a banner at the top says so, with
// the time the server still keeps the partner's place, and offers to leave
// (the same way back to the duo setup); when the partner is back it says so a
// moment, and the screen under it never stopped.
#include <vector>

#include "engine/Node.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace duo {

class PartnerWatch : public engine::Layer {
  public:
    // Adds a watch to `screen` when the link is connected now; else nothing.
    static PartnerWatch* watch(engine::Layer* screen);

    ~PartnerWatch() override;
    bool init() override;
    void check(float dt);
    void goBackToDuoSetup(engine::Ref* sender = nullptr);
    // The away banner's button: leave the match here (it is kept).
    void leaveAway(engine::Ref* sender = nullptr);
    void keyBackClicked() override;

    // For tests.
    bool isShowingLoss() const { return panel_ != nullptr; }
    bool isShowingAway() const;
    const engine::Label* bannerLabel() const { return bannerText_; }

  private:
    void showLoss();
    void followAway();
    void showBanner(const std::string& text, bool withLeave);
    void hideBanner();
    void hideTitlesUnderBanner();

    engine::Layer* screen_ = nullptr;
    engine::Node* panel_ = nullptr;
    Button* backButton_ = nullptr;
    engine::Node* banner_ = nullptr;
    engine::Label* bannerText_ = nullptr;
    engine::Sprite* bannerBand_ = nullptr;
    std::vector<engine::Label*> hiddenTitles_;  // retained while hidden
    Button* leaveButton_ = nullptr;
    bool leaving_ = false;
};

}  // namespace duo
