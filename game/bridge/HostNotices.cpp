/*
 * Forwards each notice to the one object the game installed, or drops it when there is none, so
 * hosts can call at any time without a check of their own.
 */
#include "bridge/HostNotices.h"

namespace hostnotices {

namespace {
Notices* gNotices = nullptr;
}  // namespace

void install(Notices* notices) {
    // The pointer is borrowed: it must outlive its use here, and install(nullptr) goes before its
    // deletion.
    gNotices = notices;
}

void showBanner(const std::string& heading, const std::string& line) {
    if (gNotices) gNotices->showBanner(heading, line);
}

void showMessage(const std::string& title, const std::string& text) {
    if (gNotices) gNotices->showMessage(title, text);
}

void showMessageSoon(const std::string& title, const std::string& text) {
    if (gNotices) gNotices->showMessageSoon(title, text);
}

void openAchievements() {
    if (gNotices) gNotices->openAchievements();
}

std::string achievementTitle(const std::string& id) {
    return gNotices ? gNotices->achievementTitle(id) : id;
}

}  // namespace hostnotices
