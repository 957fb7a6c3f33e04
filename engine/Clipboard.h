#pragma once
// Text given to the system clipboard through the backend. The last text given
// is kept, for the tests (an offscreen run has no clipboard).
#include <string>

namespace engine {

void setClipboardText(const std::string& text);
const std::string& lastClipboardText();

}  // namespace engine
