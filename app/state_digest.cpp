/*
 * Boils a scene and the game's shared state down to a few 64-bit numbers. digestState walks the
 * object tree from each root, feeding one running hash per subject, then hashes the save record
 * and the random generator separately, and finally hashes those results into one. Order counts
 * throughout: the same objects visited in another sequence give other numbers.
 */
#include "app/state_digest.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "game/physics/damageable.h"
#include "game/state/game_state.h"
#include "game/state/save_data_codec.h"

namespace app {
namespace {

// 64-bit FNV-1a over exact bytes: floats by their bits, so any difference at all shows.
class Hash {
public:
    // Each byte is folded in before the multiplication, and the product wraps modulo 2 to the
    // 64th, as unsigned arithmetic allows.
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
    }
    // Hashes the raw bytes, so 0.0 and -0.0 differ though they compare equal. Padding would be
    // hashed too: take structs apart, as the Vector3 overload does.
    template <typename T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&value, sizeof value);
    }
    void add(std::string_view text) {
        // The length goes in first, so "ab" then "c" does not feed the same bytes as "a" then
        // "bc".
        add(text.size());
        bytes(text.data(), text.size());
    }
    void add(const engine::Vector3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

struct Hashes {
    Hash transforms, bodies, health, animators;
};

// Depth first, parent before children, with inactive objects included. An object lacking a
// component adds nothing to that component's hash.
void visit(const engine::GameObject& object, Hashes& h) {
    const engine::Transform& t = object.transform();
    // The conversion picks the text overload; a std::string would match the template and fail its
    // assertion, and a char pointer would have its address hashed.
    h.transforms.add(std::string_view(object.name()));
    h.transforms.add(object.activeSelf());
    h.transforms.add(t.position());
    const engine::Quaternion r = t.rotation();
    h.transforms.add(r.x);
    h.transforms.add(r.y);
    h.transforms.add(r.z);
    h.transforms.add(r.w);
    if (const auto* body = object.getComponent<engine::Rigidbody>()) {
        h.bodies.add(body->velocity());
        h.bodies.add(body->angularVelocity());
    }
    if (const auto* damageable = object.getComponent<game::Damageable>()) {
        h.health.add(damageable->health());
        h.health.add(damageable->hasDied());
    }
    if (const auto* animator = object.getComponent<engine::Animator>()) {
        for (const engine::Animator::StateInfo& state : {animator->currentState(), animator->nextState()}) {
            h.animators.add(state.nameHash);
            h.animators.add(state.normalizedTime);
        }
    }
    for (size_t i = 0; i < t.childCount(); ++i) visit(t.child(i).gameObject(), h);
}

std::uint64_t saveDigest() {
    if (!game::GameState::hasCurrentSaveData()) return 0;
    // With a record in memory this only reads it (no file is touched).
    game::GameState state;
    const std::vector<std::uint8_t> bytes = game::encodeSaveData(state.loadSaveData());
    Hash hash;
    hash.bytes(bytes.data(), bytes.size());
    return hash.value();
}

std::uint64_t randomDigest() {
    // The next numbers of a copy stand for the generator's state; the shared one is not moved on.
    engine::Random copy = engine::sharedRandom();
    Hash hash;
    // Different states can agree on a single number; four in a row make that far less likely.
    for (int i = 0; i < 4; ++i) hash.add(copy.nextUInt());
    return hash.value();
}

}  // namespace

std::string StateDigest::hex(std::uint64_t part) {
    // Sixteen digits and the closing null. Zero padding keeps the width fixed: 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(part));
    return text;
}

StateDigest digestState(const engine::Scene& scene) {
    Hashes hashes;
    for (const auto& root : scene.roots()) visit(*root, hashes);
    StateDigest digest;
    digest.transforms = hashes.transforms.value();
    digest.bodies = hashes.bodies.value();
    digest.health = hashes.health.value();
    digest.animators = hashes.animators.value();
    digest.save = saveDigest();
    digest.random = randomDigest();
    Hash all;
    // Reordering these parts or adding one changes `value` for an unchanged state, so digests
    // noted earlier would no longer match.
    for (std::uint64_t part : {digest.transforms, digest.bodies, digest.health, digest.animators, digest.save, digest.random}) {
        all.add(part);
    }
    digest.value = all.value();
    return digest;
}

}  // namespace app
