#pragma once
// What the level manager holds of the level's secret controller (built by the checkpoints work,
// which implements it): a level without one has no secrets.
namespace game {

class LevelSecrets {
public:
    virtual ~LevelSecrets() = default;
    // How many of the level's secrets the save file counts as found.
    virtual int secretsFound() const = 0;
};

}  // namespace game
