#include "game/ui/ui_items_panel.h"

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/state/resource_list.h"
#include "game/state/resource_type.h"
#include "game/ui/resource_count_and_total.h"
#include "game/ui/ui_item_count.h"
#include "game/ui/ui_pickup_animation.h"

namespace game {

void UIItemsPanel::declareFields(engine::Fields<UIItemsPanel>& f) {
    f.field("pickupAnimation", &UIItemsPanel::pickupAnimation)
        .field("itemTemplate", &UIItemsPanel::itemTemplate)
        .field("hubSceneName", &UIItemsPanel::hubSceneName);
}

void UIItemsPanel::start() {
    if (UIItemCount* source = itemTemplate.get()) source->gameObject().setActive(false);
}

void UIItemsPanel::setItems(const ResourceList& resources) { setItems(std::span<const ResourceAndCount>(resources.elements)); }

void UIItemsPanel::setItems(std::span<const ResourceAndCount> resources) {
    // The running scene, not the panel's own: a display kept across loads lives in another.
    const bool inHub = !hubSceneName.empty() && gameObject().engine().scene().name() == hubSceneName;
    std::vector<Entry> shown;
    for (const ResourceAndCount& element : resources) {
        if (!element.type || (element.type->isHidden && !inHub)) continue;
        shown.push_back({element.type, element.count, 0});
    }
    show(shown);
}

void UIItemsPanel::setItems(const std::vector<ResourceAndCount>& resources) {
    std::vector<Entry> shown;
    for (const ResourceAndCount& element : resources) {
        if (element.type) shown.push_back({element.type, element.count, 0});
    }
    show(shown);
}

void UIItemsPanel::setItems(std::span<const ResourceCountAndTotal> resources) {
    std::vector<Entry> shown;
    for (const ResourceCountAndTotal& element : resources) {
        if (element.type) shown.push_back({element.type, element.count, element.total});
    }
    show(shown);
}

void UIItemsPanel::show(const std::vector<Entry>& entries) {
    std::erase_if(counters, [](const engine::Ref<UIItemCount>& counter) { return !counter; });
    // Counters past the shown ones go, not only those past the entries: a kind skipped as hidden
    // would otherwise leave a counter with another kind's old count on the panel.
    while (counters.size() > entries.size()) {
        engine::GameObject& gone = counters.back()->gameObject();
        gone.setActive(false);  // out of the layout now, destroyed at the end of the frame
        engine::destroy(&gone);
        counters.pop_back();
    }
    resourcePanelsDictionary.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        UIItemCount* counter = counterAt(i);
        if (!counter) break;
        const ResourceType& kind = *entries[i].type;
        counter->setData(kind.icon, entries[i].count, entries[i].total, kind.textColour);
        resourcePanelsDictionary[&kind] = counter;
    }
    relayout();
}

void UIItemsPanel::relayout() {
    // Counters come, go, show and hide only in setItems: a switched-off group is laid out here.
    // By id, not address: a new counter may take the place in memory of one destroyed.
    std::vector<engine::ObjectId> shown;
    for (const engine::Ref<UIItemCount>& counter : counters) {
        if (counter && counter->gameObject().activeSelf()) shown.push_back(counter.id());
    }
    if (shown == laidOut_) return;  // counts changed, places did not
    laidOut_ = std::move(shown);
    if (engine::LayoutGroup* group = getComponent<engine::LayoutGroup>()) group->layout();
}

UIItemCount* UIItemsPanel::counterAt(size_t index) {
    if (index < counters.size()) return counters[index].get();
    UIItemCount* source = itemTemplate.get();
    if (!source) return nullptr;
    engine::GameObject* copy = engine::instantiate(source->gameObject(), &transform());
    UIItemCount* counter = copy ? copy->getComponent<UIItemCount>() : nullptr;
    if (!counter) return nullptr;
    // Where the flights land when no counter shows their kind yet.
    if (UIPickupAnimation* flights = pickupAnimation.get()) {
        if (engine::RectTransform* target = flights->pickupAnimationTarget.get()) {
            copy->transform().setPositionAndRotation(target->transform().position(), engine::Quaternion::identity());
        }
    }
    counters.emplace_back(counter);
    return counter;
}

UIItemCount* UIItemsPanel::getItemCountPanel(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= counters.size()) return nullptr;
    return counters[static_cast<size_t>(index)].get();
}

UIItemCount* UIItemsPanel::getItemCountPanel(const ResourceType* resourceType) const {
    const auto found = resourcePanelsDictionary.find(resourceType);
    return found == resourcePanelsDictionary.end() ? nullptr : found->second.get();
}

}  // namespace game
