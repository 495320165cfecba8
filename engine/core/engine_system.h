#pragma once
// A platform service that takes part in the frame: input, physics, drawing, sound.
// Each hook has a fixed place in Engine::runFrame.
namespace engine {

struct Time;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame(const Time&) {}   // sample input
    virtual void fixedStep(float) {}          // advance the simulation by one fixed step
    virtual void afterFixedStep() {}          // deliver what the step found (trigger and collision reports)
    virtual void render() {}                  // draw the frame
    virtual void sceneLoadStarting() {}       // a requested scene is about to be read (it may be refused)
    virtual void sceneUnloading() {}          // the running scene is about to be replaced
};

}  // namespace engine
