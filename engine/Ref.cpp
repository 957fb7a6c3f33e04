/*
 * Deletes an object when its last reference is released; autorelease puts that off by queueing one
 * release in a shared pool until drain runs.
 */
#include "engine/Ref.h"

#include <atomic>
#include <cassert>

namespace engine {
namespace {
std::atomic<long> gLive{0};
}

Ref::Ref() {
    ++gLive;
}
Ref::~Ref() {
    --gLive;
}

void Ref::retain() {
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

long Ref::liveCount() {
    return gLive.load();
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects: keep draining until empty.
    while (!objects_.empty()) {
        // add() may grow objects_ while the releases run, which would break a loop over it; the
        // swap gives the loop a list of its own.
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* o : batch) o->release();
    }
}

}  // namespace engine
