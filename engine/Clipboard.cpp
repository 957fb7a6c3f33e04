/*
 * Remembers the latest text before handing it on, so it can be read back even without a backend.
 */
#include "engine/Clipboard.h"

#include "engine/Director.h"

namespace engine {
namespace {
std::string gLast;
}

void setClipboardText(const std::string& text) {
    gLast = text;
    if (Backend* backend = Director::getInstance()->getBackend()) backend->setClipboardText(text);
}

const std::string& lastClipboardText() {
    return gLast;
}

}  // namespace engine
