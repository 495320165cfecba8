#pragma once
// TriggerProbe: a trigger volume that reports what enters it; the boy's pickup probe and the jump
// pads use it. In levels a LayerProbeTrigger serves it from the real LayerProbe.
namespace engine {
class Collider;
}

namespace game {

class TriggerProbe {
public:
    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void onProbeEnter(TriggerProbe& probe, engine::Collider& other) = 0;
        virtual void onProbeStay(TriggerProbe&, engine::Collider&) {}
        virtual void onProbeExit(TriggerProbe&, engine::Collider&) {}
    };

    virtual ~TriggerProbe() = default;
    // Registering the same listener twice does nothing.
    virtual void registerCallback(Callback* callback) = 0;
};

}  // namespace game
