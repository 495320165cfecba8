#pragma once
// Showing and hiding objects with or without their animation (panels, prompts, markers):
// the forward run of an AnimationBehaviour shows its object, the backward run hides it.
namespace game {

class AnimationBehaviour;

namespace AnimationBehaviourExtensions {

// True when the animation's object is active and is not in the middle of hiding (a backward run).
bool isObjectActive(const AnimationBehaviour& animation);

// active and not animated: poses the shown end state, then activates the object.
// active and animated: runs forwards first when the object is inactive or hiding, then activates
//   it; an object already shown and not hiding is left alone.
// inactive while a backward run is under way: nothing (it is already hiding).
// inactive and animated: runs backwards; the object stays active until the run ends and is only
//   deactivated if onBackCompletion is `disable`.
// inactive and not animated: poses the hidden start state, then deactivates the object.
// The not-animated paths stop any run without telling the listeners.
void setObjectActive(AnimationBehaviour& animation, bool active, bool animated);

}  // namespace AnimationBehaviourExtensions

// Callers inside the game may leave out the group's name.
using AnimationBehaviourExtensions::isObjectActive;
using AnimationBehaviourExtensions::setObjectActive;

}  // namespace game
