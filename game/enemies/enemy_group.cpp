/*
 * Ties a set of enemies together: they share aggro, can be switched as one, and are reported
 * defeated when none is left. start settles the member list, waking placeholders into enemies, and
 * registers the group with the members' aggro and damage parts. Their reports come back through
 * the on... methods and go on to the group's own listeners. Each update moves the group towards
 * its members and then checks for defeat. Members are held as references that turn empty when an
 * enemy is destroyed, and the counting relies on that.
 */
#include "game/enemies/enemy_group.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/smooth_damp.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_placeholder.h"
#include "game/enemies/grey_origin.h"
#include "game/enemies/hiding_switch.h"
#include "game/enemies/sibling.h"
#include "game/foundation/scale_animation.h"

namespace game {
namespace {

// A member's parts: the hub's, else the first on the enemy's own object.
EnemyAggro* aggroOf(const Enemy& member) {
    // May return null when neither place has the part, so callers test the result.
    if (EnemyAggro* aggro = member.aggro.get()) return aggro;
    return member.getComponent<EnemyAggro>();
}

Damageable* damageableOf(const Enemy& member) {
    if (Damageable* damageable = member.damagable.get()) return damageable;
    return member.getComponent<Damageable>();
}

HidingSwitch* hidingOf(const Enemy& member) {
    if (HidingSwitch* hiding = sibling<HidingSwitch>(member.hiding)) return hiding;
    return member.getComponent<HidingSwitch>();
}

}  // namespace

// Running state is declared beside the settings: defeated, the smoothing velocity, and
// initialCount, which goes by the name initialEnemyCount.
void EnemyGroup::declareFields(engine::Fields<EnemyGroup>& f) {
    f.field("greyOrigin", &EnemyGroup::greyOrigin)
        .field("autoUpdate", &EnemyGroup::autoUpdate)
        .field("destroyOnDefeat", &EnemyGroup::destroyOnDefeat)
        .field("placeholders", &EnemyGroup::placeholders)
        .field("enemies", &EnemyGroup::enemies)
        .field("startNonAggroable", &EnemyGroup::startNonAggroable)
        .field("startNonAttackable", &EnemyGroup::startNonAttackable)
        .field("invokeEvents", &EnemyGroup::invokeEvents)
        .field("onDefeat", &EnemyGroup::onDefeat)
        .field("defeated", &EnemyGroup::defeated)
        .field("initialEnemyCount", &EnemyGroup::initialCount)
        .field("targetPositionVeclocity", &EnemyGroup::targetPositionVeclocity);
    f.operation("setAggroable", &EnemyGroup::setAggroable)
        .operation("setAttackable", &EnemyGroup::setAttackable)
        .operation("setHidden", &EnemyGroup::setHidden)
        .operation("aggroEnemies", &EnemyGroup::aggroEnemies)
        .operation("killAll", &EnemyGroup::killAll);
}

// --- Listeners -------------------------------------------------------------------------------

void EnemyGroup::registerCallback(Callback* listener) {
    if (!listener) return;
    for (const engine::Ref<Callback>& entry : callbacks_) {
        // A listener registered twice is kept once and so hears each report once.
        if (entry.get() == listener) return;
    }
    callbacks_.emplace_back(listener);
}

void EnemyGroup::removeCallback(Callback* listener) {
    for (engine::Ref<Callback>& entry : callbacks_) {
        if (entry.get() == listener) {
            // Emptied, not erased: an aggro report running over the list keeps its place.
            entry = nullptr;
            break;
        }
    }
    compactCallbacks();
}

void EnemyGroup::compactCallbacks() {
    // While a report is running, even a nested one, the emptied entries stay; the outermost
    // notifyAggro clears them at its end. With A, B, C listed, erasing A during its own call would
    // move B to index 0 while the loop goes on to index 1, and B would be missed.
    if (delivering_ > 0) return;
    std::erase_if(callbacks_, [](const engine::Ref<Callback>& entry) { return !entry; });
}

void EnemyGroup::notifyAggro() {
    ++delivering_;
    // By index, reading the length again each time: one registered during the report hears it.
    for (size_t i = 0; i < callbacks_.size(); ++i) {
        if (Callback* listener = callbacks_[i].get()) listener->onEnemyGroupAggro(*this);
    }
    --delivering_;
    compactCallbacks();
}

// Delivers to the listeners present at the start. One added during the report does not hear it,
// and one removed during it still does if it exists, unlike in notifyAggro.
template <typename F>
void EnemyGroup::notifyCopy(F&& deliver) {
    const std::vector<engine::Ref<Callback>> audience = callbacks_;
    for (const engine::Ref<Callback>& entry : audience) {
        if (Callback* listener = entry.get()) deliver(*listener);
    }
}

// --- Members ---------------------------------------------------------------------------------

std::vector<Enemy*> EnemyGroup::existingMembers() const {
    // These plain pointers hold only while no member is destroyed. killAll and setHiddenWithDelay
    // can lose members midway, so they copy the references instead.
    std::vector<Enemy*> members;
    members.reserve(enemies.size());
    for (const engine::Ref<Enemy>& member : enemies) {
        if (Enemy* enemy = member.get()) members.push_back(enemy);
    }
    return members;
}

int32_t EnemyGroup::activeEnemyCount() const {
    int32_t count = 0;
    // Counts enemies that still exist, so a dying one counts until it is destroyed.
    for (const engine::Ref<Enemy>& member : enemies) count += member ? 1 : 0;
    return count;
}

// Meaningful once start has set initialCount: with 5 members at the start and 2 left, it gives 3.
int32_t EnemyGroup::defeatedEnemyCount() const { return initialCount - activeEnemyCount(); }

void EnemyGroup::setPlaceholders(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    placeholders.clear();
    for (const engine::Ref<engine::GameObject>& object : objects) {
        engine::GameObject* marker = object.get();
        if (EnemyPlaceholder* placeholder = marker ? marker->getComponent<EnemyPlaceholder>() : nullptr) {
            placeholders.emplace_back(placeholder);
        }
    }
    // Marks the list as given from outside, even if it came out empty, so refillFromDescendants
    // leaves it alone.
    placeholdersSet_ = true;
}

void EnemyGroup::refillFromDescendants() {
    // Makes the refill happen once, whether pendingPlaceholders or awake asks for it first. A
    // second one would replace the member list again.
    refilled_ = true;
    enemies.clear();
    for (Enemy* enemy : gameObject().getComponentsInChildren<Enemy>(true)) enemies.emplace_back(enemy);
    if (placeholdersSet_) return;
    placeholders.clear();
    for (EnemyPlaceholder* placeholder : gameObject().getComponentsInChildren<EnemyPlaceholder>(true)) {
        placeholders.emplace_back(placeholder);
    }
}

std::vector<EnemyPlaceholder*> EnemyGroup::pendingPlaceholders() {
    std::vector<EnemyPlaceholder*> pending;
    // After start the placeholders have been woken, so nothing is pending.
    if (started_) return pending;
    // May be called before awake, so the lists are filled here if that has not happened yet.
    if (autoUpdate && !refilled_) refillFromDescendants();
    for (const engine::Ref<EnemyPlaceholder>& placeholder : placeholders) {
        if (EnemyPlaceholder* present = placeholder.get()) pending.push_back(present);
    }
    return pending;
}

void EnemyGroup::setAggroable(bool aggroable) {
    // Reaches the members that exist now; enemies still waiting behind placeholders are not in the
    // list until start.
    for (Enemy* member : existingMembers()) {
        if (EnemyAggro* aggro = aggroOf(*member)) aggro->aggroable = aggroable;
    }
}

void EnemyGroup::setAttackable(bool attackable) {
    for (Enemy* member : existingMembers()) {
        // Works by enabling or disabling the Damageable component itself.
        if (Damageable* damageable = damageableOf(*member)) damageable->setEnabled(attackable);
    }
}

void EnemyGroup::setHidden(bool hidden) {
    for (Enemy* member : existingMembers()) {
        if (HidingSwitch* hiding = hidingOf(*member)) hiding->setHidden(hidden);
    }
}

engine::Routine EnemyGroup::setHiddenWithDelay(bool hidden, float delay, bool ignoreTimeScale) {
    // A copy, and nothing of the group after the first wait: a cinematic may run this while the
    // group is defeated and goes.
    const std::vector<engine::Ref<Enemy>> members = enemies;
    for (const engine::Ref<Enemy>& member : members) {
        Enemy* enemy = member.get();
        HidingSwitch* hiding = enemy ? hidingOf(*enemy) : nullptr;
        if (!hiding) continue;
        hiding->setHidden(hidden);
        // Waits after each switched member, the last one included: three members and a delay of
        // 0.5 switch at about 0, 0.5 and 1 second, and the routine ends at 1.5. Members without a
        // switch cost no wait.
        co_await engine::waitSeconds(delay, ignoreTimeScale);
    }
}

void EnemyGroup::aggroEnemies() {
    for (Enemy* member : existingMembers()) {
        // All members are called first, so a listener hears of the aggro when the whole group has
        // been alerted.
        if (EnemyAggro* aggro = aggroOf(*member)) aggro->callToAggro();
    }
    notifyAggro();
}

void EnemyGroup::killAll() {
    // Each death destroys its enemy at once; the Refs tell which are left.
    const std::vector<engine::Ref<Enemy>> members = enemies;
    for (const engine::Ref<Enemy>& member : members) {
        Enemy* enemy = member.get();
        if (Damageable* damageable = enemy ? damageableOf(*enemy) : nullptr) damageable->killSelf();
    }
}

// --- Reports from the members ----------------------------------------------------------------

void EnemyGroup::onGotAggro(EnemyAggro&) { aggroEnemies(); }

// One member losing aggro cancels the call for all of them, the counterpart of aggroEnemies.
void EnemyGroup::onLostAggro(EnemyAggro&) {
    for (Enemy* member : existingMembers()) {
        if (EnemyAggro* aggro = aggroOf(*member)) aggro->cancelCallToAggro();
    }
}

void EnemyGroup::onDamage(Damageable&, float, const Pushback&, std::span<const Damageable::Effect>) {
    notifyCopy([this](Callback& listener) { listener.onEnemyGroupAttacked(*this); });
}

void EnemyGroup::onDeath(Damageable&) {
    notifyCopy([this](Callback& listener) { listener.onEnemyGroupAttacked(*this); });
}

// --- Lifecycle -------------------------------------------------------------------------------

void EnemyGroup::awake() {
    if (autoUpdate && !refilled_) refillFromDescendants();
}

void EnemyGroup::start() {
    // From here on pendingPlaceholders returns an empty list.
    started_ = true;
    // Built apart from enemies, so empty and repeated entries fall out and woken enemies join at
    // the end.
    std::vector<engine::Ref<Enemy>> members;
    auto add = [&members](Enemy* enemy) {
        if (!enemy) return;
        for (const engine::Ref<Enemy>& known : members) {
            if (known.get() == enemy) return;  // listed twice: one member, one set of calls
        }
        members.emplace_back(enemy);
    };
    for (const engine::Ref<Enemy>& listed : enemies) add(listed.get());
    // Copied, so the loop does not depend on the list staying unchanged while enemies are being
    // woken.
    const std::vector<engine::Ref<EnemyPlaceholder>> toWake = placeholders;
    for (const engine::Ref<EnemyPlaceholder>& placeholder : toWake) {
        if (EnemyPlaceholder* present = placeholder.get()) add(present->awakeEnemy());
    }
    enemies = std::move(members);
    // Taken after the clean-up, so repeated or empty entries do not count as defeated enemies.
    initialCount = static_cast<int32_t>(enemies.size());

    for (Enemy* member : existingMembers()) {
        EnemyAggro* aggro = aggroOf(*member);
        // Its damage is not listened to either, but it still counts towards the group's defeat.
        if (!aggro) continue;  // a member that does not fight reports nothing
        aggro->registerCallback(this);
        if (Damageable* damageable = damageableOf(*member)) damageable->registerCallback(this);
    }
    // Applied last, when enemies woken from placeholders are members too.
    if (startNonAggroable) setAggroable(false);
    if (startNonAttackable) setAttackable(false);
}

void EnemyGroup::update() {
    followMembers();
    // The flag keeps the report to a single time. A group that starts without members is defeated
    // in its first update.
    if (!defeated && activeEnemyCount() == 0) reportDefeat();
}

void EnemyGroup::followMembers() {
    const std::vector<Enemy*> members = existingMembers();
    engine::Transform& own = transform();
    const engine::Vector3 from = own.position();
    engine::Vector3 sum = from;
    for (Enemy* member : members) sum += member->transform().position();
    // The group's own position counts as one more point, which also keeps the divisor above zero.
    // With the group at x = 0 and members at 6 and 12, the target is 18 / 3 = 6. As the group
    // moves, the target moves on towards the members' true middle, 9.
    const engine::Vector3 middle = sum / static_cast<float>(members.size() + 1);
    // The velocity is carried from frame to frame by smoothDamp, and the infinite limit leaves the
    // speed uncapped.
    const engine::Vector3 to = engine::mathf::smoothDamp(from, middle, targetPositionVeclocity, kSmoothingTime,
                                                         engine::mathf::infinity, engine::time().deltaTime);
    if (to == from) return;

    // Members under the group would be carried along: they are put back where they stood.
    struct Placed {
        engine::Transform* transform;
        engine::Vector3 position;
    };
    std::vector<Placed> carried;
    carried.reserve(members.size());
    for (Enemy* member : members) {
        engine::Transform& placement = member->transform();
        // Positions are noted before the group moves, since afterwards they would already be
        // shifted. An enemy on the group object itself is left out, because putting it back would
        // undo the group's move.
        if (&placement != &own && placement.isChildOf(own)) carried.push_back({&placement, placement.position()});
    }
    own.setPosition(to);
    for (const Placed& placed : carried) placed.transform->setPosition(placed.position);
}

void EnemyGroup::reportDefeat() {
    // Set first, so a listener that looks at the group sees it defeated.
    defeated = true;
    // Listeners come first, then the onDefeat event, and destruction last, so both still find the
    // group in place.
    notifyCopy([this](Callback& listener) { listener.onEnemyGroupDefeat(*this); });
    if (invokeEvents) onDefeat.invoke();
    // Has to precede the destruction below, which would otherwise take an origin parented to the
    // group along.
    releaseGreyOrigin();
    if (destroyOnDefeat) engine::destroy(&gameObject());
}

void EnemyGroup::releaseGreyOrigin() {
    GreyOrigin* origin = greyOrigin.get();
    if (!origin) return;
    // The second test keeps an origin that sits on the group object itself from being detached.
    engine::Transform& placement = origin->transform();
    // Off the group, where it stands, so it outlives the group object while it shrinks.
    if (placement.isChildOf(transform()) && &placement != &transform()) placement.setParent(nullptr, true);
    if (ScaleAnimation* shrink = origin->getComponent<ScaleAnimation>()) {
        // Read after detaching, since a new parent can change the local scale. The backward run
        // then starts from the size the origin has now.
        shrink->toValue = placement.localScale();
        shrink->beginAnimationBack();
    }
}

}  // namespace game
