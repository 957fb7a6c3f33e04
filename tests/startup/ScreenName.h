#pragma once
// Which screen runs, known by the class of its layer. A walk checks that the
// link it follows opens the right screen without depending on that screen's
// content.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/Director.h"
#include "engine/Node.h"

namespace startuptest {

inline std::string className(const engine::Node& node) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(node).name();
}

// "Splash2Scene", "MainMenuScene"...; "" when nothing runs.
inline std::string runningScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return "";
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<engine::Layer*>(child)) return className(*child);
    }
    return "";
}

}  // namespace startuptest
