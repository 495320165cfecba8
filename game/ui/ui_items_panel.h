#pragma once
// UIItemsPanel: the row of resource counters. setItems lists resources in order, one counter per
// shown kind (new counters are copies of the hidden template, made where the flights land); kinds
// marked hidden are listed only in the hub scene. The flights of collected resources fly into the
// counter of their kind (UIPickupAnimation). The panel lays out its layout group after each
// setItems, so the group may be left switched off (it then costs nothing per frame).
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

struct ResourceAndCount;
struct ResourceCountAndTotal;
struct ResourceList;
struct ResourceType;
class UIItemCount;
class UIPickupAnimation;

class UIItemsPanel : public engine::Component {
public:
    // Settings (level data).
    engine::Ref<UIPickupAnimation> pickupAnimation;
    engine::Ref<UIItemCount> itemTemplate;  // kept hidden
    std::string hubSceneName;

    // State: which counter shows each kind, and the counters in order.
    std::unordered_map<const ResourceType*, engine::Ref<UIItemCount>> resourcePanelsDictionary;
    std::vector<engine::Ref<UIItemCount>> counters;

    // The list's elements in order, hidden kinds only in the hub.
    void setItems(const ResourceList& resources);
    void setItems(std::span<const ResourceAndCount> resources);
    // Every entry, hidden kinds included.
    void setItems(const std::vector<ResourceAndCount>& resources);
    // With each entry's total.
    void setItems(std::span<const ResourceCountAndTotal> resources);

    // Nullptr past the end.
    UIItemCount* getItemCountPanel(int index) const;
    // The counter showing that kind, or nullptr.
    UIItemCount* getItemCountPanel(const ResourceType* resourceType) const;

    void start() override;

    static void declareFields(engine::Fields<UIItemsPanel>& f);

private:
    struct Entry {
        const ResourceType* type;
        int count;
        int total;
    };
    void show(const std::vector<Entry>& entries);
    UIItemCount* counterAt(size_t index);
    void relayout();

    std::vector<engine::ObjectId> laidOut_;  // the shown counters at the last layout
};

}  // namespace game
