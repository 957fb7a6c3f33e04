/*
 * Wraps a std::string and a list of objects in reference-counted types. Both create functions
 * return autoreleased objects, so a caller that wants to keep one must retain it or put it into
 * something that does. Array holds one reference for each slot it fills and gives it back on
 * removal or destruction, and its string helpers build on String.
 */
#pragma once
// The engine's string and array objects: reference-counted values a node or
// the game context can hold.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class String : public Ref {
  public:
    static String* create(const std::string& s) {
        auto* o = new String();
        o->value_ = s;
        o->autorelease();
        return o;
    }
    const std::string& getString() const { return value_; }
    // Valid until setString is called or the object is destroyed.
    const char* getCString() const { return value_.c_str(); }
    void setString(const std::string& s) { value_ = s; }

  private:
    std::string value_;
};

// An ordered list of retained objects.
class Array : public Ref {
  public:
    static Array* create() {
        auto* a = new Array();
        a->autorelease();
        return a;
    }
    ~Array() override { removeAllObjects(); }
    // Null is ignored, so stored slots are non-null and null from objectAtIndex means out of
    // range. The same object may be added twice and is then retained twice.
    void addObject(Ref* o) {
        if (!o) return;
        o->retain();
        items_.push_back(o);
    }
    void insertObject(Ref* o, size_t index) {
        if (!o) return;
        o->retain();
        // An index past the end is cut down to the size: index 10 in a list of 3 appends.
        items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), o);
    }
    void removeObjectAtIndex(size_t index) {
        if (index >= items_.size()) return;
        items_[index]->release();
        items_.erase(items_.begin() + static_cast<long>(index));
    }
    void removeAllObjects() {
        for (Ref* o : items_) o->release();
        items_.clear();
    }
    size_t count() const { return items_.size(); }
    Ref* objectAtIndex(size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
    Ref* lastObject() const { return items_.empty() ? nullptr : items_.back(); }
    // Compares pointers and not contents, so two Strings with the same text are different objects
    // here.
    bool containsObject(const Ref* o) const {
        for (Ref* r : items_)
            if (r == o) return true;
        return false;
    }
    // Strings only: convenience for word lists.
    void addString(const std::string& s) { addObject(String::create(s)); }
    // Gives an empty string both for an index out of range and for an object that is not a String.
    std::string stringAtIndex(size_t i) const {
        auto* s = dynamic_cast<String*>(objectAtIndex(i));
        return s ? s->getString() : std::string();
    }
    // Keeps positions: an object that is not a String yields an empty entry, so the result has as
    // many items as the array.
    std::vector<std::string> strings() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < items_.size(); ++i) out.push_back(stringAtIndex(i));
        return out;
    }
    const std::vector<Ref*>& data() const { return items_; }

  private:
    std::vector<Ref*> items_;
};

}  // namespace engine
