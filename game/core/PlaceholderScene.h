#pragma once
// A plain screen standing for one that is not built yet: it shows the name of
// the screen that would open (centred in the reference frame) and nothing else.
#include <string>

#include "engine/Node.h"

class PlaceholderScene : public engine::Layer {
  public:
    // A new scene holding a placeholder for the screen `screenName` ("MainMenuScene").
    static engine::Scene* scene(const std::string& screenName);
    using engine::Layer::init;
    bool init(const std::string& screenName);

    const std::string& getScreenName() const { return screenName_; }
    std::string describe() const override { return "PlaceholderScene " + screenName_; }

  private:
    std::string screenName_;
};
