/*
 * Turns property-list sheets into named frames that share one texture, and keeps them in a map by
 * frame name. Loading a sheet goes from FileUtils through parseSpriteSheet to TextureCache, then
 * makes one frame for each parsed entry. The map owns one reference to each frame and a frame owns
 * one to its texture, so a texture lives at least as long as its frames. A count per sheet pairs
 * each successful load with one removal, and the frames go with the last one.
 */
#include "engine/SpriteFrame.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/Xml.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, const std::string& name) {
    return createAutoreleased<SpriteFrame>(texture, rect, name);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, const std::string& name) {
    if (!texture) return false;
    texture_ = texture;
    texture_->retain();
    rect_ = rect;
    name_ = name;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

namespace {
// "{{x,y},{w,h}}", with finite numbers and a size that is not negative.
bool parseRect(const char* text, Rect* out) {
    float x, y, w, h;
    // sscanf also reads "nan" and "inf" as floats, hence the isfinite checks. *out is written only
    // when all four numbers pass.
    if (text && std::sscanf(text, " {{%f,%f},{%f,%f}}", &x, &y, &w, &h) == 4 && std::isfinite(x) &&
        std::isfinite(y) && std::isfinite(w) && std::isfinite(h) && w >= 0 && h >= 0) {
        *out = Rect(x, y, w, h);
        return true;
    }
    return false;
}

// The element after <key>KEY</key> among a dictionary's children.
const XmlElement* valueFor(const XmlElement* dict, const char* key) {
    // Accepting null lets lookups be chained: if the root has no dict, `top` is null and the later
    // lookups give null too, so one test at the end covers them all.
    if (!dict) return nullptr;
    const auto& c = dict->children;
    // Stops one short of the end because a key in last place has no element after it to return.
    for (size_t i = 0; i + 1 < c.size(); ++i)
        if (c[i].name == "key" && c[i].text == key) return &c[i + 1];
    return nullptr;
}
}  // namespace

bool parseSpriteSheet(const std::string& xml, SpriteSheetData* out) {
    *out = SpriteSheetData();
    XmlElement root;
    if (!parseXml(xml, &root, nullptr) || root.name != "plist") return false;
    const XmlElement* top = nullptr;
    for (const XmlElement& c : root.children)
        if (c.name == "dict") {
            top = &c;
            break;
        }
    auto* frames = valueFor(top, "frames");
    auto* meta = valueFor(top, "metadata");
    auto* texName = valueFor(meta, "textureFileName");
    if (!frames || !texName || texName->text.empty()) return false;
    out->textureFileName = texName->text;
    const auto& entries = frames->children;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Names and their dictionaries are siblings in one list, so elements other than keys are
        // passed over here and reached from their key.
        if (entries[i].name != "key") continue;
        const std::string& name = entries[i].text;
        const XmlElement* dict = nullptr;
        for (size_t j = i + 1; j < entries.size() && !dict; ++j)
            if (entries[j].name == "dict") dict = &entries[j];
        Rect rect;
        auto* frame = valueFor(dict, "frame");
        // One unusable entry is dropped without failing the sheet.
        if (name.empty() || !frame || !parseRect(frame->text.c_str(), &rect)) continue;
        out->frames.emplace_back(name, rect);
    }
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    bool ok = false;
    std::string xml = files->getFileData(plist, &ok);
    SpriteSheetData sheet;
    if (!ok || !parseSpriteSheet(xml, &sheet)) {
        reportMissing("sheet", plist);
        return false;
    }
    std::string folder = std::filesystem::path(plist).parent_path().string();
    std::string texturePath = folder.empty() ? sheet.textureFileName : folder + "/" + sheet.textureFileName;
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) return false;
    for (const auto& [name, rect] : sheet.frames) {
        // The reference that comes with `new` is the one the map keeps, so there is no retain
        // here, unlike in addSpriteFrame.
        SpriteFrame* sf = new SpriteFrame();
        sf->init(texture, rect, name);
        auto old = frames_.find(name);
        // When a name is already taken, the map gives up its reference to the older frame, which
        // lives on if something else holds it. The name then belongs to the newer sheet, so
        // removing the earlier sheet leaves it in place.
        if (old != frames_.end()) old->second->release();
        frames_[name] = sf;
        sheetOf_[name] = plist;
    }
    // Reached only on success; a sheet that failed to load returned earlier and gained no user.
    ++users_[plist];
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old frame is released, so adding the same frame again under its own name
    // cannot destroy it in between.
    frame->retain();
    auto old = frames_.find(name);
    if (old != frames_.end()) old->second->release();
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        reportMissing("frame", name);
        return nullptr;
    }
    return it->second;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return frames_.count(name) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto users = users_.find(plist);
    // With two users the first call lowers the count to 1 and returns; the second reaches 0 and
    // goes on to drop the frames.
    if (users != users_.end() && --users->second > 0) return;  // another screen still shows it
    if (users != users_.end()) users_.erase(users);
    for (auto it = frames_.begin(); it != frames_.end();) {
        auto sheet = sheetOf_.find(it->first);
        if (sheet != sheetOf_.end() && sheet->second == plist) {
            it->second->release();
            // The sheetOf_ entry goes before the frame's, as the lookup used the key stored in
            // frames_. The erase below then returns the next valid iterator.
            sheetOf_.erase(sheet);
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 means that only this map holds the frame. Dropping such frames also lets go
        // of their textures, so this has to run before TextureCache::removeUnusedTextures for
        // those textures to count as unused.
        if (it->second->referenceCount() == 1) {
            it->second->release();
            sheetOf_.erase(it->first);
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [n, f] : frames_) f->release();
    frames_.clear();
    sheetOf_.clear();
    users_.clear();
}

}  // namespace engine
