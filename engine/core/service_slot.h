#pragma once
// A process-wide service the services object installs (app/wiring/services.h) and game code reads.
// Reading one that is not installed stops the program with the service's name: a missing piece of
// wiring is a fault to mend, never something to paper over with a default.
#include <string_view>

namespace engine {

// Stops the program, naming the service that code reached before it was installed.
[[noreturn]] void missingService(std::string_view name);

template <typename T>
class ServiceSlot {
public:
    explicit constexpr ServiceSlot(const char* name) : name_(name) {}
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    T& get() const {
        if (!installed_) missingService(name_);
        return *installed_;
    }
    T* find() const { return installed_; }
    // Not owned; nullptr uninstalls. Answers the service installed before.
    T* install(T* service) {
        T* previous = installed_;
        installed_ = service;
        return previous;
    }

private:
    const char* name_;
    T* installed_ = nullptr;
};

// Installs a service for the lifetime of a scope and then restores the one installed before.
template <typename T>
class ScopedService {
public:
    ScopedService(ServiceSlot<T>& slot, T& service) : slot_(slot), previous_(slot.install(&service)) {}
    ~ScopedService() { slot_.install(previous_); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    ServiceSlot<T>& slot_;
    T* previous_;
};

}  // namespace engine
