#pragma once
// Base of everything a Ref can point at: scene objects and components.
// Each live Object owns a slot in one process-wide table; a slot's generation changes the moment
// the object is destroyed, so every Ref to it reads as empty at once, long before its memory goes.
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;       // slot in the table; 0 is never used
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // False from the moment the object is destroyed (destruction itself is deferred to the end of the frame).
    bool alive() const { return !destroyed_; }

    // Finds the live object with this id, or nullptr.
    static Object* resolve(ObjectId id);

protected:
    // Marks the object destroyed: its Refs read as empty from now on.
    void markDestroyed();

private:
    ObjectId id_;
    bool destroyed_ = false;
};

}  // namespace engine
